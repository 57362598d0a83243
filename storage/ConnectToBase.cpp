#include "ConnectToBase.h"

#include "DbError.h"
#include "IniFile.h"
#include "Messenger.h"
#include "ProgramFiles.h"
#include "Sql.h"
#include "TDM.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// FILES and SERVICE_TABLE are read at every start: a file without them is refused like one without the others.
const char *const kWorkingTables[] = {"2tp", "2tp_Quarters", "ObjectsNV", "Organizations", "Years", "FILES", nullptr};
const char *const kServiceTables[] = {"DangerGroup", "DirGarbage", "FKKO_2014", "FKKO_DELETED", "FKKO_CHANGED",
                                      "Garbage",     "OKATO",     "OKTMO",     "OKOGU",        "SERVICE_TABLE",
                                      nullptr};

QString connectionFailedText()
{
    return QStringLiteral("Не удалось установить соединение с базой данных. Проверьте правильность имени и типа файла.");
}

bool allPresent(const QStringList &tables, const char *const *required)
{
    for (const char *const *name = required; *name; ++name)
        if (!tables.contains(QString::fromUtf8(*name), Qt::CaseInsensitive))
            return false;
    return true;
}

// The FILES row of the service database; added when the working database lacks it.
void setServiceVersion(const QSqlDatabase &db, const QString &version)
{
    const QString file = ProgramFiles::serviceFile();
    QSqlQuery q = Sql::exec(db, QStringLiteral("select first 1 \"_ID_FILE\" from FILES where upper(FILENAME) = upper(?)"),
                            {file});
    if (q.next())
        Sql::exec(db, QStringLiteral("update FILES set VERSION = ? where \"_ID_FILE\" = ?"), {version, q.value(0)});
    else
        Sql::exec(db, QStringLiteral("insert into FILES (FILENAME, VERSION) values (?, ?)"), {file, version});
}

// Opens the file on a connection of its own and looks for the service tables.
bool isUsableServiceDatabase(const QString &file)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("pending-service-%1").arg(counter.fetchAndAddRelaxed(1));
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(file);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (db.open()) {
            try {
                usable = allPresent(Sql::tables(db), kServiceTables);
            } catch (const DbError &) {
                usable = false;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return usable;
}

// A pending file that does not open as a service database would leave the program unable to start: it is
// put aside as .bad (or deleted) and the installed database stays.
void setAsideBadPending(TDM &dm, Messenger &messenger)
{
    const QString pending = dm.path(ProgramFiles::pendingServiceFile());
    const QString bad = dm.path(ProgramFiles::badServiceFile());
    QFile::remove(bad);
    QString fate;
    if (QFile::rename(pending, bad))
        fate = QStringLiteral("Файл переименован в «%1».").arg(ProgramFiles::badServiceFile());
    else if (QFile::remove(pending))
        fate = QStringLiteral("Файл удален.");
    else
        fate = QStringLiteral("Удалите этот файл из папки программы.");
    messenger.message(QStringLiteral("Обновление сервисной базы данных «%1» повреждено и не установлено. %2 "
                                     "Программа продолжает работу с прежней сервисной базой данных.")
                          .arg(ProgramFiles::pendingServiceFile(), fate),
                      Messenger::titleAttention(), Messenger::Icon::Warning);
}

// Moves a pending service database into place. The version is recorded only when the swap succeeded,
// so FILES never claims reference data that is not installed.
void installPendingService(TDM &dm, Messenger &messenger)
{
    const QString pending = dm.path(ProgramFiles::pendingServiceFile());
    if (!QFile::exists(pending))
        return;
    if (!isUsableServiceDatabase(pending)) {
        setAsideBadPending(dm, messenger);
        return;
    }
    const QString version =
        IniFile::read(dm.path(ProgramFiles::updatesFile()), u"2TP_Service", u"Version");
    const QString current = dm.path(ProgramFiles::serviceFile());
    const QString old = dm.path(ProgramFiles::oldServiceFile());
    QFile::remove(old);
    if (QFile::exists(current) && !QFile::rename(current, old))
        return;
    if (!QFile::rename(pending, current)) {
        QFile::rename(old, current);
        return;
    }
    setServiceVersion(dm.working(), version);
}

void installPendingManual(TDM &dm)
{
    const QString pending = dm.path(ProgramFiles::pendingManualFile());
    if (!QFile::exists(pending))
        return;
    const QString manual = dm.path(ProgramFiles::manualFile());
    QFile::remove(manual);
    QFile::rename(pending, manual);
}

QString readReferenceVersion(const QSqlDatabase &service)
{
    QSqlQuery q = Sql::exec(service, QStringLiteral("select * from SERVICE_TABLE"));
    return q.next() ? q.value(QStringLiteral("SPR_VERSION")).toString() : QString();
}

} // namespace

static void recordVersions(TDM &dm);

const char *const *requiredWorkingTables() { return kWorkingTables; }
const char *const *requiredServiceTables() { return kServiceTables; }

ConnectState connectToBase(TDM &dm, Messenger &messenger)
{
    dm.close();
    // Checked before the first attach: on a full disk the engine dies instead of failing.
    const QString shortage = dm.spaceShortage();
    if (!shortage.isEmpty()) {
        messenger.error(shortage);
        return ConnectState::ConnectionFailed;
    }
    try {
        dm.openWorking();
        installPendingService(dm, messenger);
        installPendingManual(dm);
        dm.openService();
    } catch (const DbError &e) {
        // Another copy holding the files is common and curable: say so instead of blaming the file.
        messenger.error(e.message() == Sql::lockedText() ? e.message() : connectionFailedText());
        return ConnectState::ConnectionFailed;
    }

    const QSqlDatabase working = dm.working();
    const QSqlDatabase service = dm.service();

    // Checked before the version records: a file without FILES or SERVICE_TABLE is refused, not crashed on.
    if (!allPresent(Sql::tables(working), kWorkingTables)) {
        messenger.error(QStringLiteral("В рабочей базе данных отсутствует одна или несколько необходимых таблиц."));
        dm.close();
        return ConnectState::TablesMissing;
    }
    if (!allPresent(Sql::tables(service), kServiceTables)) {
        messenger.error(QStringLiteral("В сервисной базе данных отсутствует одна или несколько необходимых таблиц."));
        dm.close();
        return ConnectState::TablesMissing;
    }

    try {
        recordVersions(dm);
    } catch (const DbError &e) {
        messenger.error(e.message());
        dm.close();
        return ConnectState::TablesMissing;
    }
    return ConnectState::Connected;
}

static void recordVersions(TDM &dm)
{
    const QSqlDatabase working = dm.working();
    QString dataVersion;
    QSqlQuery q = Sql::exec(working, QStringLiteral("select version from files where filename = ?"),
                            {ProgramFiles::dataFile()});
    if (q.next()) {
        dataVersion = q.value(0).toString();
    } else {
        dataVersion = ProgramFiles::dataVersion();
        Sql::exec(working, QStringLiteral("insert into files (filename, version) values (?, ?)"),
                  {ProgramFiles::dataFile(), dataVersion});
    }
    const QString settingsPath = dm.path(ProgramFiles::settingsFile());
    IniFile settings(settingsPath);
    if (settings.exists()) {
        settings.setValue(u"LastExecution", u"Version", dataVersion);
        settings.save();
    }

    Sql::exec(working,
              QStringLiteral("update FILES set VERSION = ? where upper(FILENAME) = upper(?) "
                             "and ((FILEPATH is null) or (FILEPATH = ''))"),
              {ProgramFiles::programVersion(), ProgramFiles::programFile()});

    const QString reference = readReferenceVersion(dm.service());
    setServiceVersion(working, reference);
    dm.setReferenceVersion(reference);
}
