#include "Wiring.h"

#include "Backups.h"
#include "Messenger.h"
#include "TDM.h"
#include "TFormChooseOrg.h"
#include "TFormRestore.h"
#include "TMF.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <optional>

namespace {

// The engine works on the user-interface thread; the cursor says so.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void backupClick(TMF &mf)
{
    // A row being edited belongs in the backup.
    if (mf.hooks().postEdits)
        mf.hooks().postEdits();
    QString path;
    {
        WaitCursor wait;
        path = Backups::create(mf.dm().programFolder(), Backups::Kind::Manual);
    }
    mf.showStatus(QStringLiteral("Резервная копия создана"));
    mf.messenger().notice(QStringLiteral("Резервная копия создана:\n%1").arg(QDir::toNativeSeparators(path)));
}

void restoreClick(TMF &mf)
{
    const QString programFolder = mf.dm().programFolder();
    TFormRestore dialog(Backups::folder(programFolder), Backups::list(programFolder), &mf);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenBackup().isEmpty())
        return;
    if (mf.hooks().postEdits)
        mf.hooks().postEdits();
    std::optional<WaitCursor> wait;
    const Backups::RestoreOutcome outcome =
        Backups::restore(mf.dm(), mf.messenger(), dialog.chosenBackup(), [&mf, &wait] {
            // Every organization may have changed: nothing of the old selection stays on screen.
            mf.clearOrganization();
            wait.emplace();
        });
    wait.reset();
    if (outcome == Backups::RestoreOutcome::Cancelled)
        return;
    mf.organizationManager()->reload();
    mf.runCommand(TMF::Command::OrganizationManager);
}

} // namespace

void wireBackups(TMF &mf)
{
    mf.setCommand(TMF::Command::Backup, [&mf] { backupClick(mf); });
    mf.setCommand(TMF::Command::Restore, [&mf] { restoreClick(mf); });

    // The backup of the day, once the databases opened at start-up; after the manager has drawn its list.
    auto previous = mf.hooks().createForms;
    mf.hooks().createForms = [previous, &mf] {
        if (previous)
            previous();
        QObject::connect(mf.organizationManager(), &TFormChooseOrg::listReady, &mf, [&mf] {
            if (mf.organizationManager()->connectState() != ConnectState::Connected)
                return;
            QTimer::singleShot(0, &mf, [&mf] {
                WaitCursor wait;
                Backups::daily(mf.dm(), mf.messenger());
            });
        });
    };
}
