/*
 * Chooses the program's data folder in a fixed order of precedence and tells whether an explicitly
 * chosen folder is missing.
 */
#include "ProgramFolder.h"

#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramFolder {

namespace {

QString applicationFolderName() { return QStringLiteral("kestrivan-2tp"); }

} // namespace

QString userDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        QString home = qEnvironmentVariable("HOME");
        // An empty HOME falls back to Qt's own idea of the home folder.
        if (home.isEmpty())
            home = QDir::homePath();
        base = QDir(home).absoluteFilePath(QStringLiteral(".local/share"));
    }
    return QDir::cleanPath(QDir(base).absoluteFilePath(applicationFolderName()));
}

QString installedDataFolder(const QString &executableFolder)
{
    return QDir::cleanPath(QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/") + applicationFolderName()));
}

// Precedence is --dir, then the environment variable, then the executable's folder if it already
// holds the working database, else the per-user folder. An empty option or variable counts as
// absent.
Choice resolve(const QString &option, const QString &executableFolder)
{
    if (!option.isEmpty())
        return {QDir::cleanPath(QDir(option).absolutePath()), Source::Option};
    const QString variable = qEnvironmentVariable(environmentVariable());
    if (!variable.isEmpty())
        return {QDir::cleanPath(QDir(variable).absolutePath()), Source::Environment};
    if (QFileInfo(QDir(executableFolder).absoluteFilePath(ProgramFiles::dataFile())).isFile())
        return {QDir::cleanPath(QDir(executableFolder).absolutePath()), Source::Portable};
    return {userDataFolder(), Source::UserData};
}

QString refusal(const Choice &choice)
{
    // The per-user folder is accepted even when it does not exist yet. Every other source must
    // already be a directory.
    if (choice.source == Source::UserData || QFileInfo(choice.folder).isDir())
        return QString();
    return QStringLiteral("Папка программы не найдена: %1").arg(QDir::toNativeSeparators(choice.folder));
}

} // namespace ProgramFolder
