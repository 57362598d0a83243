/*
 * Turns the command line into a ProgramLaunch and sets up a program folder on its first start.
 * fromArguments walks the arguments after the program name, takes the value of --dir and at most
 * one archive path, and returns at the first argument it cannot use, with a refusal. The folder is
 * then chosen by ProgramFolder from --dir and the executable's folder. prepareProgramFolder leaves
 * alone a folder that already holds either database; otherwise it creates the folder and the
 * missing databases, and reports any failure through the Messenger.
 */
#include "ProgramLaunch.h"

#include "DatabaseCreator.h"
#include "Messenger.h"
#include "ProgramFiles.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

ProgramLaunch ProgramLaunch::fromArguments(const QStringList &arguments, const QString &executableFolder)
{
    ProgramLaunch launch;
    QString dirOption;
    // Index 0 is the program itself and is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--dir")) {
            // "--dir" given as the last argument, or followed by an empty string, refuses the
            // start.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                launch.refusal = QStringLiteral("Параметру --dir нужно значение.");
                return launch;
            }
            // The pre-increment consumes the value, so the loop never reads it as an archive path.
            // A value that starts with '-' is still taken as the folder.
            dirOption = arguments.at(++i);
        } else if (a.startsWith(QLatin1Char('-'))) {
            // Qt's own options (-platform, -style …) were taken out by the application object already.
            launch.refusal = QStringLiteral("Неизвестный параметр: %1").arg(a);
            return launch;
        } else if (launch.archive.isEmpty()) {
            // A relative path is resolved against the current working directory.
            launch.archive = QFileInfo(a).absoluteFilePath();
        } else {
            launch.refusal = QStringLiteral("Лишний аргумент: %1").arg(a);
            return launch;
        }
    }
    const ProgramFolder::Choice choice = ProgramFolder::resolve(dirOption, executableFolder);
    launch.folder = choice.folder;
    // This line is reached only when parsing raised no refusal, so the refusal here comes from
    // ProgramFolder alone.
    launch.refusal = ProgramFolder::refusal(choice);
    return launch;
}

bool prepareProgramFolder(const QString &folder, Messenger &messenger)
{
    const QDir dir(folder);
    // Either database being present counts as already prepared.
    if (dir.exists(ProgramFiles::dataFile()) || dir.exists(ProgramFiles::serviceFile()))
        return true;
    // QDir::mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder)) {
        messenger.error(QStringLiteral("Не удалось создать папку программы: %1").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const DatabaseCreator::Result result = DatabaseCreator::createMissing(folder);
    if (!result.ok) {
        messenger.error(result.error);
        return false;
    }
    return true;
}
