/*
 * Entry of the update command. It builds the Updater config from the program folder, the server in
 * settings.ini and the public key, then runs the Updater with its progress window attached. On
 * RestartRequested it starts the program again and quits this instance.
 */
#include "UpdateCommand.h"

#include "TDM.h"
#include "TFormUpdate.h"
#include "UpdateSettings.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

namespace UpdateUi {

Updater::Outcome sB_UpdateProgramClick(TDM &dm, Messenger &messenger, QWidget *parent)
{
    return sB_UpdateProgramClick(dm, messenger, parent, UpdateSettings::compiledPublicKey(),
                                 UpdateSettings::read(dm.programFolder()).server);
}

Updater::Outcome sB_UpdateProgramClick(TDM &dm, Messenger &messenger, QWidget *parent, const QByteArray &publicKeyPem,
                                       const QString &server)
{
    // The progress window is not modal: the main window's button stays clickable during a transfer.
    static bool running = false;
    // A second click during a run returns NotAsked without asking the user anything.
    if (running)
        return Updater::Outcome::NotAsked;
    // The guard clears the flag on every return path.
    struct Running
    {
        Running() { running = true; }
        ~Running() { running = false; }
    } guard;
    // The transfer timeout is 30000 ms, and the program file is filled in on the next line.
    Updater::Config config{dm.programFolder(), server, publicKeyPem, 30000, {}};
    config.programFile = Updater::programFileFor(dm.programFolder(), QCoreApplication::applicationDirPath());
    Updater updater(dm, messenger, config);
    // The form is created before the run, so its connections see every signal. It is destroyed
    // before the updater, since locals go in reverse order.
    TFormUpdate form(&updater, parent);
    const Updater::Outcome outcome = updater.sB_UpdateProgramClick();
    if (outcome == Updater::Outcome::RestartRequested) {
        const QString folder = dm.programFolder();
        // The same program folder again, whichever way this run found it.
        if (QProcess::startDetached(config.programFile, {QStringLiteral("--dir"), folder}, folder))
            QCoreApplication::quit();
    }
    return outcome;
}

} // namespace UpdateUi
