#include "Wiring.h"

#include "Messenger.h"
#include "TFormOKATOPick.h"
#include "TFormOrg.h"
#include "TFormOrgYear.h"
#include "TMF.h"

#include <QEvent>
#include <QLineEdit>

#include <functional>

namespace {

// Runs an action on a double click of the watched widget.
class DoubleClickAction : public QObject
{
public:
    DoubleClickAction(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

void editOrganization(TMF &mf)
{
    TFormOrg editor(mf.dm(), mf.messenger(), mf.currentOrganization(), &mf);
    if (!editor.isLoaded()) {
        // Deleted meanwhile (another copy of the program, the command line).
        mf.messenger().guard(QStringLiteral("Не выбрана организация."));
        return;
    }
    if (editor.exec() == QDialog::Accepted)
        mf.refreshOrganization();
}

void editYear(TMF &mf)
{
    TFormOrgYear editor(mf.dm(), mf.messenger(), mf.currentYear(), &mf);
    if (!editor.isLoaded()) {
        mf.messenger().guard(QStringLiteral("Не выбран год отчетности."));
        return;
    }
    if (editor.exec() == QDialog::Accepted)
        mf.refreshYear();
}

// The pages only show the codes: the picker lists the classifier and its choice changes nothing.
void showTerritories(TMF &mf)
{
    TFormOKATOPick picker(mf.dm(), &mf);
    picker.exec();
}

} // namespace

void wireRequisites(TMF &mf)
{
    mf.setCommand(TMF::Command::EditOrganization, [&mf] { editOrganization(mf); }, TMF::Needs::Organization);
    mf.setCommand(TMF::Command::EditYear, [&mf] { editYear(mf); }, TMF::Needs::Year);

    // The OKATO fields of pages "Организация" and "Отчетный период" (OKOGU is kept hidden there).
    for (QLineEdit *field : mf.findChildren<QLineEdit *>(QStringLiteral("OKATO"))) {
        field->setToolTip(QStringLiteral("Двойной щелчок открывает справочник ОКАТО/ОКТМО"));
        field->installEventFilter(new DoubleClickAction(field, [&mf] { mf.protect([&mf] { showTerritories(mf); }); }));
    }
}
