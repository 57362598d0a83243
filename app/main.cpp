#include "ConnectToBase.h"
#include "OrganizationOps.h"
#include "TDM.h"
#include "WidgetMessenger.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

// Until the main window lands: open and check both databases and list the organizations.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TDM dm(QCoreApplication::applicationDirPath());
    WidgetMessenger messenger;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrivan 2-ТП - Менеджер организаций"));
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QListWidget(&window);
    layout->addWidget(new QLabel(QStringLiteral("Организации:"), &window));
    layout->addWidget(list);
    messenger.setParent(&window);
    if (connectToBase(dm, messenger) != ConnectState::Connected)
        return 1;
    for (const OrganizationOps::Entry &e : OrganizationOps::list(dm))
        list->addItem(e.name);
    window.resize(480, 360);
    window.show();
    return app.exec();
}
