#pragma once

#include <QString>
#include <QStringList>

class Messenger;

// What the program's command line asks for: `kestrivan-2tp [--dir FOLDER] [FILE.kvn]`. The desktop opens a .kvn
// archive by passing its path.
struct ProgramLaunch
{
    QString folder;  // the program folder, absolute
    QString archive; // a .kvn to import once an organization and year are chosen; empty when none
    QString refusal; // why the program cannot start; empty when it can

    static ProgramLaunch fromArguments(const QStringList &arguments, const QString &executableFolder);
};

// The first start in a program folder: the folder and both databases are made from the shipped reference data
// when neither database is there. A folder holding only one of them is left for the start-up to report.
// False after an error was shown.
bool prepareProgramFolder(const QString &folder, Messenger &messenger);
