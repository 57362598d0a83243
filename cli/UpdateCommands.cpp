/*
 * Registers the update command, which runs the program updater without a window. It takes the
 * server address from --server or from the saved settings, requires a usable public key, opens the
 * data, runs the updater, and turns its outcome into an exit code. Messages go to stdout, and the
 * updater's signals are filtered so only some lines reach the messenger's status output.
 */
#include "Cli.h"

#include "TDM.h"
#include "UpdateSettings.h"
#include "UpdateVerifier.h"
#include "Updater.h"

#include <QCoreApplication>

namespace Cli {

namespace {

int update(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({QStringLiteral("--server")});
    c.messenger->setMessagesToStdout(true);
    // A given --server value is trimmed. An empty result or an unusable key means updating is not
    // configured, and the command is Refused before the data is opened.
    const QString server = args.has(QStringLiteral("--server")) ? args.option(QStringLiteral("--server")).trimmed()
                                                                 : UpdateSettings::read(c.folder).server;
    const QByteArray key = UpdateSettings::compiledPublicKey();
    if (server.isEmpty() || !UpdateVerifier::isUsableKey(key)) {
        c.messenger->notice(QStringLiteral("Обновление программы не настроено."));
        return Refused;
    }
    TDM *dm = c.open();
    if (!dm)
        return Refused;

    Updater::Config config{c.folder, server, key, 30000, {}};
    // The program file is chosen from the data folder and the running executable's directory, and
    // it is set before the updater is constructed with the config.
    config.programFile = Updater::programFileFor(c.folder, QCoreApplication::applicationDirPath());
    Updater updater(*dm, *c.messenger, config);
    // The progress window's lines that tell of a failed file go to stderr; the rest is progress.
    QObject::connect(&updater, &Updater::statusChanged, [&c](const QString &text) {
        if (text.startsWith(QStringLiteral("Загрузка прервана")))
            c.messenger->status(text);
    });
    // Empty file names are dropped, so only actual names are reported.
    QObject::connect(&updater, &Updater::fileNameChanged, [&c](const QString &name) {
        if (!name.isEmpty())
            c.messenger->status(name);
    });
    switch (updater.sB_UpdateProgramClick()) {
    case Updater::Outcome::NothingNewer:
    case Updater::Outcome::Updated:
    case Updater::Outcome::RestartRequested: // the command line never restarts anything
        return Done;
    case Updater::Outcome::NotAsked:
    case Updater::Outcome::Cancelled:
        return Cancelled;
    // Any other outcome is Refused.
    default:
        return Refused;
    }
}

} // namespace

void registerUpdateCommands(CommandTable &table)
{
    table.append(Command{QStringLiteral("update"), {QStringLiteral("--server")}, update,
                  QStringLiteral("[--server URL]"),
                  QStringLiteral("обновить файлы программы с сервера обновлений")});
}

} // namespace Cli
