#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Versions of the program's files as recorded in table FILES of the working database. A file is named by its
// name (any letter case) and its folder below the program folder; an empty folder matches NULL or ''.
namespace FileVersions {

// The recorded version (possibly empty), or nothing when the file has no row.
std::optional<QString> recorded(const QSqlDatabase &db, const QString &fileName, const QString &filePath);

// Sets the version of the file's row, adding the row when there is none.
void record(const QSqlDatabase &db, const QString &fileName, const QString &filePath, const QString &version);

} // namespace FileVersions
