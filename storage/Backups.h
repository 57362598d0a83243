#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Messenger;
class TDM;

// Backups of both databases, made by the engine inside this process (so they work while the program holds the
// databases), one folder per backup named with its date, time and kind:
// "<backup folder>/2026-03-25_14-05-09_manual/{2TP_DATA.FBK,2TP_SERVICE.FBK}".
namespace Backups {

enum class Kind { Automatic, Manual, BeforeRestore };

// The newest automatic backups kept; older automatic ones are deleted. Manual and before-restore ones stay.
inline constexpr int keptAutomatic = 10;

struct Entry
{
    QString path;      // the backup's folder, absolute
    QDateTime created; // local time, as in its name
    Kind kind = Kind::Manual;
    qint64 size = 0;   // bytes of its files
};

// "auto", "manual", "before-restore": the kind as the command line lists it and as the folder name ends.
QString kindName(Kind kind);
// The kind for the user: "автоматическая", "ручная", "перед восстановлением".
QString kindCaption(Kind kind);

// `Folder` of section `Backup` in settings.ini (relative to the program folder), else "Резервные копии" in the
// program folder.
QString folder(const QString &programFolder);
// The backups in the folder, oldest first.
QList<Entry> list(const QString &programFolder);
// A backup named by its path or by its folder name inside the backup folder.
std::optional<Entry> find(const QString &programFolder, const QString &pathOrName);

// Writes a backup of both databases of the program folder and returns its path; an automatic one prunes the
// automatic ones beyond keptAutomatic. Throws DbError with the refusal in Russian (full disk, a folder that
// cannot be made, the engine's error); a failed backup leaves nothing behind.
QString create(const QString &programFolder, Kind kind, const QDateTime &now = QDateTime::currentDateTime());

// The automatic backup before an organization or a year is deleted. False, after the message, when it failed:
// the deletion must not go on.
bool beforeDeletion(TDM &dm, Messenger &messenger);
// The automatic backup of the day, made at the first start of a day that has none; a failure is a warning.
void daily(TDM &dm, Messenger &messenger, const QDateTime &now = QDateTime::currentDateTime());

enum class RestoreOutcome { Restored, Cancelled, Failed };
// Asks, then puts the working database of `backup` in place: `closeViews` lets the caller drop everything that
// reads the databases, every connection is closed, the databases in place are kept as a before-restore backup,
// the working database is restored into a new file, validated and swapped in, and both connections are opened
// again as at start-up. The service database (reference data) stays the current one. Failed: the message was
// shown and the databases in place are untouched.
RestoreOutcome restore(TDM &dm, Messenger &messenger, const QString &backup,
                       const std::function<void()> &closeViews = {});

} // namespace Backups
