/*
 * Makes, lists, finds, prunes and restores backups. Each backup is a folder in the backup folder
 * whose name carries its time, kind and an optional sequence number, and it holds the engine's
 * backup files. list parses every such folder that holds the data backup file and sorts them
 * oldest first; find, prune and restore build on that listing. create writes into a hidden partial
 * folder and renames it once both files are written, then prunes automatic copies. restore closes
 * the databases, swaps in a restored and checked working file through temporary names, and
 * reconnects whatever happened.
 */
#include "Backups.h"

#include "ConnectToBase.h"
#include "DbError.h"
#include "DiskSpace.h"
#include "EngineService.h"
#include "IniFile.h"
#include "Messenger.h"
#include "ProgramFiles.h"
#include "Sql.h"
#include "TDM.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <algorithm>

namespace {

// Shared by create, which writes the name, and parse, which reads it back; the two must agree for
// a backup to be listed.
const QString kNameFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

QString dataBackupFile() { return QStringLiteral("2TP_DATA.FBK"); }
QString serviceBackupFile() { return QStringLiteral("2TP_SERVICE.FBK"); }

// `[Backup] Folder=` of settings.ini, as written; empty when not set.
QString backupFolderSetting(const QString &programFolder)
{
    return IniFile::read(QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile()), u"Backup", u"Folder");
}

// Anchored at both ends, so a name with anything extra never matches. Group 1 is the time, group 2
// the kind word and group 3 the optional sequence number.
const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_(auto|manual|before-restore)(?:_(\\d+))?$"));
    return pattern;
}

// Reverses kindName over every Kind; an unknown word gives std::nullopt.
std::optional<Backups::Kind> kindFromName(const QString &name)
{
    for (Backups::Kind kind : {Backups::Kind::Automatic, Backups::Kind::Manual, Backups::Kind::BeforeRestore})
        if (Backups::kindName(kind) == name)
            return kind;
    return std::nullopt;
}

struct Parsed
{
    Backups::Entry entry;
    QDateTime written; // orders the backups of one second
    int sequence = 0;  // the second backup of the same second and kind is "_2", and so on
};

// Accepts only a directory whose name matches the pattern and which holds the data backup file;
// the service file is not required. A name ending "_manual_3" gives kind Manual and sequence 3.
// The size is the sum of the files directly inside the folder.
std::optional<Parsed> parse(const QFileInfo &info)
{
    const QRegularExpressionMatch match = namePattern().match(info.fileName());
    if (!match.hasMatch() || !info.isDir())
        return std::nullopt;
    const QDir dir(info.absoluteFilePath());
    const QFileInfo data(dir.filePath(dataBackupFile()));
    if (!data.isFile())
        return std::nullopt;
    Parsed parsed;
    parsed.entry.path = info.absoluteFilePath();
    parsed.entry.created = QDateTime::fromString(match.captured(1), kNameFormat);
    if (!parsed.entry.created.isValid())
        return std::nullopt;
    // The pattern admits only the three words kindName produces, so kindFromName has a value for
    // every match.
    parsed.entry.kind = *kindFromName(match.captured(2));
    parsed.sequence = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    parsed.written = data.lastModified();
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files))
        parsed.entry.size += file.size();
    return parsed;
}

qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// list returns oldest first, so the loop deletes from the front and leaves the newest
// keptAutomatic. With 12 automatic backups, i runs over 0 and 1 (1 + 10 < 12, but 2 + 10 is not),
// so the two oldest are removed.
void prune(const QString &programFolder)
{
    QList<Backups::Entry> automatic;
    for (const Backups::Entry &e : Backups::list(programFolder))
        if (e.kind == Backups::Kind::Automatic)
            automatic.append(e);
    for (qsizetype i = 0; i + Backups::keptAutomatic < automatic.size(); ++i)
        QDir(automatic.at(i).path).removeRecursively();
}

QString nativeFolder(const QString &path)
{
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

// Whether `file` holds a database with the working tables; the engine's text when it cannot be opened.
void checkWorkingTables(const QString &file)
{
    // Each check gets its own connection name, so repeated or concurrent checks never reuse one.
    static QAtomicInt counter;
    const QString name = QStringLiteral("restore-check-%1").arg(counter.fetchAndAddRelaxed(1));
    bool complete = false;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(file);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (db.open()) {
            const QStringList tables = Sql::tables(db);
            complete = true;
            for (const char *const *t = requiredWorkingTables(); *t; ++t)
                complete = complete && tables.contains(QString::fromUtf8(*t), Qt::CaseInsensitive);
            db.close();
        } else {
            error = Sql::errorText(db.lastError());
        }
    }
    // The connection is removed before either error is thrown, so a refused file leaves no
    // registered connection behind.
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw DbError(error);
    if (!complete)
        throw DbError(QStringLiteral("В рабочей базе данных отсутствует одна или несколько необходимых таблиц."));
}

// Restores the working database of `backup` over the one in the program folder; nobody may hold it.
void putBackInPlace(const QString &programFolder, const Backups::Entry &backup)
{
    const QDir dir(programFolder);
    const QString working = dir.absoluteFilePath(ProgramFiles::dataFile());
    const QString source = QDir(backup.path).absoluteFilePath(dataBackupFile());
    // The restored file is about as large as the one it replaces, and never smaller than its backup by much.
    const qint64 needed = DiskSpace::reserveBytes + std::max(fileSize(working), 2 * fileSize(source));
    const QString shortage = DiskSpace::shortage(programFolder, needed);
    if (!shortage.isEmpty())
        throw DbError(shortage);

    // Both current databases are backed up first. If that fails it throws before any file is
    // touched.
    if (QFileInfo::exists(working))
        Backups::create(programFolder, Backups::Kind::BeforeRestore);

    const QString fresh = working + QStringLiteral(".restoring");
    // Clears a leftover from an interrupted restore so the engine writes a fresh file.
    QFile::remove(fresh);
    try {
        EngineService::restore(source, fresh);
        try {
            EngineService::validate(fresh);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("Восстановленная база данных не прошла проверку.\n") + e.message());
        }
        checkWorkingTables(fresh);
    } catch (...) {
        QFile::remove(fresh);
        throw;
    }

    const QString replaced = working + QStringLiteral(".replaced");
    QFile::remove(replaced);
    // The old file is moved aside rather than deleted, so it can be put back if the new one cannot
    // take its name.
    if (QFileInfo::exists(working) && !QFile::rename(working, replaced)) {
        QFile::remove(fresh);
        throw DbError(QStringLiteral("Не удалось заменить файл %1.").arg(QDir::toNativeSeparators(working)));
    }
    if (!QFile::rename(fresh, working)) {
        // Puts the old file back under its own name before reporting the failure.
        QFile::rename(replaced, working);
        QFile::remove(fresh);
        throw DbError(QStringLiteral("Не удалось заменить файл %1.").arg(QDir::toNativeSeparators(working)));
    }
    // Its content is in the before-restore backup.
    QFile::remove(replaced);
}

} // namespace

namespace Backups {

// These words end the folder names and must stay the ones the name pattern lists.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Automatic: return QStringLiteral("auto");
    case Kind::Manual: return QStringLiteral("manual");
    case Kind::BeforeRestore: return QStringLiteral("before-restore");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Automatic: return QStringLiteral("автоматическая");
    case Kind::Manual: return QStringLiteral("ручная");
    case Kind::BeforeRestore: return QStringLiteral("перед восстановлением");
    }
    return QString();
}

QString folder(const QString &programFolder)
{
    const QDir program(programFolder);
    const QString setting = backupFolderSetting(programFolder);
    // A relative setting resolves against the program folder, and an absolute one is used
    // unchanged. cleanPath removes ".." and duplicate separators.
    return QDir::cleanPath(program.absoluteFilePath(setting.isEmpty() ? QStringLiteral("Резервные копии") : setting));
}

QList<Entry> list(const QString &programFolder)
{
    QList<Parsed> found;
    const QDir dir(folder(programFolder));
    // Folders that are not backups, or that lack the data file, are skipped without a message.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (std::optional<Parsed> parsed = parse(info))
            found.append(*parsed);
    // Backups of the same second are ordered by the data file's modification time, then the
    // sequence number, then the path. The order is therefore total, and prune removes the same
    // copies every time.
    std::sort(found.begin(), found.end(), [](const Parsed &a, const Parsed &b) {
        if (a.entry.created != b.entry.created)
            return a.entry.created < b.entry.created;
        if (a.written != b.written)
            return a.written < b.written;
        if (a.sequence != b.sequence)
            return a.sequence < b.sequence;
        return a.entry.path < b.entry.path;
    });
    QList<Entry> out;
    for (const Parsed &p : found)
        out.append(p.entry);
    return out;
}

std::optional<Entry> find(const QString &programFolder, const QString &pathOrName)
{
    // A blank argument is refused before any lookup.
    if (pathOrName.trimmed().isEmpty())
        return std::nullopt;
    // A bare folder name resolves inside the backup folder; an absolute path is kept as given.
    const QFileInfo given(QDir(folder(programFolder)).absoluteFilePath(pathOrName));
    // Listed backups are matched first, by QFileInfo equality on the files they name. A path
    // outside the backup folder then gets the same folder checks through parse.
    for (const Entry &e : list(programFolder))
        if (QFileInfo(e.path) == given)
            return e;
    // A backup copied in from elsewhere.
    if (std::optional<Parsed> parsed = parse(QFileInfo(QDir::cleanPath(given.absoluteFilePath()))))
        return parsed->entry;
    return std::nullopt;
}

QString create(const QString &programFolder, Kind kind, const QDateTime &now)
{
    const QDir program(programFolder);
    const QString working = program.absoluteFilePath(ProgramFiles::dataFile());
    const QString service = program.absoluteFilePath(ProgramFiles::serviceFile());
    const QString target = folder(programFolder);

    // The backup of a database is smaller than its file.
    const QString shortage =
        DiskSpace::shortage(target, DiskSpace::reserveBytes + fileSize(working) + fileSize(service));
    if (!shortage.isEmpty())
        throw DbError(shortage);
    const QDir dir(target);
    // The isDir check also refuses the path when something other than a folder stands there.
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        throw DbError(QStringLiteral("Не удалось создать папку резервных копий «%1».").arg(nativeFolder(target)));

    const QString base = now.toString(kNameFormat) + QLatin1Char('_') + kindName(kind);
    QString name = base;
    // The first free name wins: base, then base_2, base_3 and so on. This matches the sequence
    // parse reads back, where no suffix counts as 1.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    // Written under a name the listing skips, renamed when whole.
    const QString partial = dir.filePath(QLatin1Char('.') + name + QStringLiteral(".partial"));
    // Removes anything an interrupted attempt under the same name left behind before writing
    // again.
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial))
        throw DbError(QStringLiteral("Не удалось создать папку резервных копий «%1».").arg(nativeFolder(target)));
    try {
        EngineService::backup(working, QDir(partial).filePath(dataBackupFile()));
        EngineService::backup(service, QDir(partial).filePath(serviceBackupFile()));
    } catch (const DbError &e) {
        QDir(partial).removeRecursively();
        throw DbError(QStringLiteral("Не удалось создать резервную копию в папке «%1».\n%2").arg(nativeFolder(target), e.message()));
    }
    const QString path = dir.filePath(name);
    if (!QDir().rename(partial, path)) {
        QDir(partial).removeRecursively();
        throw DbError(QStringLiteral("Не удалось создать резервную копию в папке «%1».").arg(nativeFolder(target)));
    }
    // Only automatic backups trigger pruning, and only once the new one is in place, so it counts
    // among the kept ones.
    if (kind == Kind::Automatic)
        prune(programFolder);
    return QDir::cleanPath(path);
}

bool beforeDeletion(TDM &dm, Messenger &messenger)
{
    try {
        // Uses the current time, so the folder name carries the moment of the deletion.
        create(dm.programFolder(), Kind::Automatic);
        return true;
    } catch (const DbError &e) {
        messenger.error(QStringLiteral("Резервная копия перед удалением не создана, удаление отменено.\n") + e.message());
        return false;
    }
}

void daily(TDM &dm, Messenger &messenger, const QDateTime &now)
{
    // Any automatic backup of today counts, including one made before a deletion, so this call
    // adds none once the day has one.
    for (const Entry &e : list(dm.programFolder()))
        if (e.kind == Kind::Automatic && e.created.date() == now.date())
            return;
    try {
        create(dm.programFolder(), Kind::Automatic, now);
    } catch (const DbError &e) {
        // A failure only produces a warning; nothing is thrown to the caller.
        messenger.message(QStringLiteral("Ежедневная резервная копия не создана.\n") + e.message(),
                          Messenger::titleAttention(), Messenger::Icon::Warning);
    }
}

RestoreOutcome restore(TDM &dm, Messenger &messenger, const QString &backup, const std::function<void()> &closeViews)
{
    const std::optional<Entry> entry = find(dm.programFolder(), backup);
    if (!entry) {
        messenger.error(QStringLiteral("Резервная копия не найдена: %1").arg(QDir::toNativeSeparators(backup)));
        return RestoreOutcome::Failed;
    }
    const QString question =
        QStringLiteral("Восстановить данные из резервной копии от %1?\n"
                       "Все организации вернутся к состоянию на момент создания копии, изменения, сделанные "
                       "после него, пропадут. Текущие данные будут сохранены как резервная копия.")
            .arg(entry->created.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    if (!messenger.confirm(question))
        return RestoreOutcome::Cancelled;

    // Views are dropped before the connections close, so nothing still reads the databases when
    // the files are swapped.
    if (closeViews)
        closeViews();
    dm.close();
    RestoreOutcome outcome = RestoreOutcome::Restored;
    try {
        putBackInPlace(dm.programFolder(), *entry);
    } catch (const DbError &e) {
        messenger.error(QStringLiteral("Не удалось восстановить данные из резервной копии.\n") + e.message());
        outcome = RestoreOutcome::Failed;
    }
    // The databases are reopened whether or not the restore succeeded, so the program goes on with
    // the files in place. If reopening fails, Failed is returned and connectToBase has already
    // shown its message.
    if (connectToBase(dm, messenger) != ConnectState::Connected)
        return RestoreOutcome::Failed;
    if (outcome == RestoreOutcome::Restored)
        messenger.status(QStringLiteral("Данные восстановлены из резервной копии"));
    return outcome;
}

} // namespace Backups
