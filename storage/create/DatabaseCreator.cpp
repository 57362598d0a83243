/*
 * Builds any missing database of a program folder from SQL scripts and tab-separated data compiled
 * into the program. createMissing checks disk space, then for each absent file creates an empty
 * database through the engine's C API and runs the split script over a temporary connection. It
 * then fills the file through a TDM: FILES rows for the working database, and the reference
 * version plus two tables in one transaction for the service database. A failure deletes the file
 * being made and reports it in Result, while a file made earlier in the same call stays.
 */
#include "DatabaseCreator.h"

#include "DbError.h"
#include "DiskSpace.h"
#include "ProgramFiles.h"
#include "Sql.h"
#include "TDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

#include <ibase.h>

// Resources of a static library must be registered by hand.
static void initResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this free static function.
    Q_INIT_RESOURCE(storage_create);
}

namespace {

QString resourceText(const QString &name)
{
    QFile file(QStringLiteral(":/storage/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Не найден встроенный файл %1.").arg(name));
    return QString::fromUtf8(file.readAll());
}

QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *p = status;
    // Unlike the service-manager version, the messages join on one line with spaces and are not
    // mapped to the locked text.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}

// The engine's own CREATE DATABASE; the Qt driver can only attach.
void createEmptyFile(const QString &path)
{
    QString escaped = path;
    // Single quotes in the path are doubled, so a'b becomes a''b inside the quoted literal.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QByteArray sql = "CREATE DATABASE '" + QFile::encodeName(escaped)
                           + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Executing CREATE DATABASE with an empty database handle creates the file and leaves the new
    // attachment in db, which is detached afterwards.
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
    // A first element of 1 with a nonzero second element signals an error; a zero second element
    // means success.
    if (status[0] == 1 && status[1])
        throw DbError(statusText(status));
    isc_detach_database(status, &db);
}

// Loads a tab-separated file whose header names the columns of `table`; every value goes in as text.
void loadTsv(const QSqlDatabase &db, const QString &table, const QString &resource)
{
    const QStringList lines = resourceText(resource).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    // Header names are trimmed, upper-cased and double-quoted, so "code " becomes "CODE" and must
    // match the column name exactly.
    const QStringList columns = lines.first().split(QLatin1Char('\t'));
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << QLatin1Char('"') + c.trimmed().toUpper() + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QSqlQuery insert = Sql::prepare(db, QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                            .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    // Row 0 is the header. A trailing '\r' is chopped, and a short row is padded with empty
    // strings, so "a" under three columns binds "a", "", "".
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList values = line.split(QLatin1Char('\t'));
        QVariantList binds;
        for (int c = 0; c < columns.size(); ++c)
            binds << (c < values.size() ? values.at(c) : QString());
        Sql::run(insert, binds);
    }
}

void removeFile(const QString &path)
{
    QFile::remove(path);
}

} // namespace

namespace DatabaseCreator {

QString referenceVersion()
{
    return QStringLiteral("2026.3.25.0");
}

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Blank and comment lines are skipped only between statements; inside a statement they are
        // kept.
        if (current.isEmpty() && (line.isEmpty() || line.startsWith(QStringLiteral("--"))))
            continue;
        if (current.isEmpty() && line.startsWith(QStringLiteral("SET TERM "), Qt::CaseInsensitive)) {
            // "SET TERM ^ ;" switches to "^"; "SET TERM ; ^" switches back.
            terminator = line.mid(9).section(QLatin1Char(' '), 0, 0);
            continue;
        }
        current += raw + QLatin1Char('\n');
        // A statement ends at a line that ends with the terminator, which is then removed: "select
        // 1 from X;" gives "select 1 from X". A terminator in the middle of a line does not split
        // the statement.
        if (line.endsWith(terminator)) {
            QString statement = current.trimmed();
            statement.chop(terminator.size());
            statements << statement.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void createDatabase(const QString &path, const QString &script)
{
    createEmptyFile(path);
    const QString name = QStringLiteral("create-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(path);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            throw DbError(Sql::errorText(db.lastError()));
        try {
            for (const QString &statement : splitScript(script))
                Sql::exec(db, statement);
        } catch (...) {
            db.close();
            throw;
        }
        db.close();
    }
    // removeDatabase runs after the block, so no QSqlDatabase copy of this connection is still
    // alive.
    QSqlDatabase::removeDatabase(name);
}

Result createMissing(const QString &folder)
{
    initResources();
    Result result;
    // The folder is made first, and the engine's lock folder is pointed into it before any attach.
    QDir().mkpath(folder);
    TDM::prepareEngine(folder);
    // Creating attaches too: on a full disk the engine dies instead of failing.
    for (const QString &where : {folder, TDM::lockFolder()}) {
        const QString shortage = DiskSpace::shortage(where, DiskSpace::reserveBytes);
        if (!shortage.isEmpty())
            return {false, shortage, {}};
    }
    const QString dataPath = QDir(folder).absoluteFilePath(ProgramFiles::dataFile());
    const QString servicePath = QDir(folder).absoluteFilePath(ProgramFiles::serviceFile());
    QString current;
    try {
        if (!QFileInfo::exists(dataPath)) {
            current = dataPath;
            createDatabase(dataPath, resourceText(QStringLiteral("data.sql")));
            // A fresh TDM opens the new file with the usual checks. FILES gets three rows: the two
            // databases with their versions, and the program's own row.
            TDM dm(folder);
            dm.openWorking();
            const QSqlDatabase db = dm.working();
            const QString insert = QStringLiteral("insert into FILES (FILENAME, FILEPATH, VERSION) values (?, ?, ?)");
            Sql::exec(db, insert, {ProgramFiles::dataFile(), Sql::nullText(), ProgramFiles::dataVersion()});
            Sql::exec(db, insert, {ProgramFiles::serviceFile(), Sql::nullText(), referenceVersion()});
            Sql::exec(db, insert, {ProgramFiles::programFile(), QString(), ProgramFiles::programVersion()});
            dm.close();
            result.created << ProgramFiles::dataFile();
        }
        if (!QFileInfo::exists(servicePath)) {
            current = servicePath;
            createDatabase(servicePath, resourceText(QStringLiteral("service.sql")));
            TDM dm(folder);
            dm.openService();
            const QSqlDatabase db = dm.service();
            {
                // The version row and both tables go in one transaction, so a failed load leaves
                // none of them committed.
                Transaction transaction(db);
                Sql::exec(db, QStringLiteral("insert into SERVICE_TABLE (SPR_VERSION) values (?)"), {referenceVersion()});
                loadTsv(db, QStringLiteral("FKKO_2014"), QStringLiteral("fkko.tsv"));
                loadTsv(db, QStringLiteral("OKTMO"), QStringLiteral("oktmo.tsv"));
                transaction.commit();
            }
            dm.close();
            result.created << ProgramFiles::serviceFile();
        }
    } catch (const DbError &e) {
        // Only the file being created when the failure happened is removed; current names it.
        removeFile(current);
        result.ok = false;
        result.error = QStringLiteral("Не удалось создать базу данных %1: %2")
                           .arg(QDir::toNativeSeparators(current), e.message());
    }
    return result;
}

} // namespace DatabaseCreator
