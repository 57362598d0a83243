#pragma once

#include <QString>

// Where the program keeps its user data (databases, settings.ini, reports, logs), and where an installed copy
// finds what it ships beside itself. Never the build tree unless a portable copy lives there.
namespace ProgramFolder {

enum class Source {
    Option,      // --dir
    Environment, // $KESTRIVAN_2TP_DIR
    Portable,    // the executable's folder holds the working database
    UserData,    // $XDG_DATA_HOME/kestrivan-2tp, ~/.local/share/kestrivan-2tp by default
};

struct Choice
{
    QString folder; // absolute
    Source source = Source::UserData;
};

inline const char *environmentVariable() { return "KESTRIVAN_2TP_DIR"; }

// `option` is the value of --dir, empty when not given; `executableFolder` the folder of the running program.
Choice resolve(const QString &option, const QString &executableFolder);

// $XDG_DATA_HOME/kestrivan-2tp; $HOME/.local/share/kestrivan-2tp when XDG_DATA_HOME is unset or relative.
QString userDataFolder();

// The folder an installed copy ships its data in (the manual): <prefix>/share/kestrivan-2tp beside <prefix>/bin.
QString installedDataFolder(const QString &executableFolder);

// A chosen folder that does not exist: the refusal, in the user's language. Empty when the folder is usable.
// Folders named explicitly (--dir, the variable) are never created: a mistyped name must not become a new,
// empty set of accounts.
QString refusal(const Choice &choice);

} // namespace ProgramFolder
