/*
 * Manages the two named Qt connections of one program folder. The constructor points the engine's
 * lock folder, then registers a working and a service connection under names kept unique by a
 * process-wide counter. open checks that the file exists and that the disks of the folder and of
 * the lock folder have the reserve free before attaching, so a full disk yields a DbError instead
 * of a dead process.
 */
#include "TDM.h"

#include "DbError.h"
#include "DiskSpace.h"
#include "ProgramFiles.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {
QAtomicInt instanceCounter;
}

TDM::TDM(const QString &programFolder) : m_folder(QDir(programFolder).absolutePath())
{
    prepareEngine(m_folder);
    // Counter value 0 gives working-0 and service-0; the next instance gets working-1 and
    // service-1.
    const int n = instanceCounter.fetchAndAddRelaxed(1);
    m_workingName = QStringLiteral("working-%1").arg(n);
    m_serviceName = QStringLiteral("service-%1").arg(n);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_workingName);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_serviceName);
}

TDM::~TDM()
{
    // Connections are closed first, then their names are dropped from Qt's connection registry.
    close();
    QSqlDatabase::removeDatabase(m_workingName);
    QSqlDatabase::removeDatabase(m_serviceName);
}

void TDM::prepareEngine(const QString &programFolder)
{
    // A lock folder already set in the environment wins, so every process sharing these databases
    // can be pointed at one place.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString lock = QDir(programFolder).absoluteFilePath(QStringLiteral("firebird-lock"));
    QDir().mkpath(lock);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}

QString TDM::lockFolder()
{
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    // With no variable set, the engine's default lock folder is assumed.
    return lock.isEmpty() ? QStringLiteral("/tmp/firebird") : lock;
}

QString TDM::spaceShortage() const
{
    for (const QString &folder : {m_folder, lockFolder()}) {
        const QString refusal = DiskSpace::shortage(folder, DiskSpace::reserveBytes);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

QString TDM::path(const QString &fileName) const
{
    return QDir(m_folder).absoluteFilePath(fileName);
}

QSqlDatabase TDM::working() const
{
    // Passing false means fetching the connection never opens it; opening goes through openWorking
    // and openService.
    return QSqlDatabase::database(m_workingName, false);
}

QSqlDatabase TDM::service() const
{
    return QSqlDatabase::database(m_serviceName, false);
}

void TDM::open(QSqlDatabase &db, const QString &fileName)
{
    const QString file = path(fileName);
    // The engine would happily create nothing here, but its message for a missing file is obscure.
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Файл базы данных не найден: %1").arg(QDir::toNativeSeparators(file)));
    const QString shortage = spaceShortage();
    if (!shortage.isEmpty())
        throw DbError(shortage);
    db.setDatabaseName(file);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        throw DbError(Sql::errorText(db.lastError()));
}

void TDM::openWorking()
{
    QSqlDatabase db = working();
    open(db, ProgramFiles::dataFile());
}

void TDM::openService()
{
    QSqlDatabase db = service();
    open(db, ProgramFiles::serviceFile());
}

void TDM::close()
{
    for (const QString &name : {m_workingName, m_serviceName}) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
}

bool TDM::isWorkingOpen() const
{
    return working().isOpen();
}

bool TDM::isServiceOpen() const
{
    return service().isOpen();
}
