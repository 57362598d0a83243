#include "TApplication.h"

#include "DbError.h"
#include "Messenger.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt's own windows (file choosers, standard buttons) speak Russian like the rest of the program.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        if (m_messenger)
            m_messenger->error(e.message());
    } catch (const std::exception &e) {
        if (m_messenger)
            m_messenger->error(QString::fromUtf8(e.what()));
    }
    return false;
}
