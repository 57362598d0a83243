/*
 * Reads and writes a file's row in table FILES. Both functions go through findRow, so they match a
 * file the same way: the name is compared without case, and either an empty folder matches NULL or
 * '', or the folder is compared without case. record updates VERSION in the first row that
 * matches, or inserts a row when none does.
 */
#include "FileVersions.h"

#include "Sql.h"

namespace {

// The row of a file: first by key order, so repeated rows resolve the same way every time.
QSqlQuery findRow(const QSqlDatabase &db, const QString &fileName, const QString &filePath)
{
    // An empty path needs its own query, because a NULL FILEPATH is never equal to a bound '' in
    // SQL.
    if (filePath.isEmpty())
        return Sql::exec(db,
                         QStringLiteral("select \"_ID_FILE\", VERSION from FILES where upper(FILENAME) = upper(?) "
                                        "and ((FILEPATH is null) or (FILEPATH = '')) order by \"_ID_FILE\""),
                         {fileName});
    return Sql::exec(db,
                     QStringLiteral("select \"_ID_FILE\", VERSION from FILES where upper(FILENAME) = upper(?) "
                                    "and upper(FILEPATH) = upper(?) order by \"_ID_FILE\""),
                     {fileName, filePath});
}

} // namespace

namespace FileVersions {

std::optional<QString> recorded(const QSqlDatabase &db, const QString &fileName, const QString &filePath)
{
    QSqlQuery q = findRow(db, fileName, filePath);
    if (!q.next())
        return std::nullopt;
    return q.value(1).toString();
}

void record(const QSqlDatabase &db, const QString &fileName, const QString &filePath, const QString &version)
{
    QSqlQuery q = findRow(db, fileName, filePath);
    if (q.next()) {
        const QVariant id = q.value(0);
        // The select is finished before the update runs on the same connection, so its result set
        // is released first.
        q.finish();
        Sql::exec(db, QStringLiteral("update FILES set VERSION = ? where \"_ID_FILE\" = ?"), {version, id});
        return;
    }
    q.finish();
    Sql::exec(db, QStringLiteral("insert into FILES (FILENAME, FILEPATH, VERSION) values (?, ?, ?)"),
              {fileName, filePath, version});
}

} // namespace FileVersions
