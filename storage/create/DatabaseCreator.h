#pragma once

#include <QString>
#include <QStringList>

// Creates the working and the service database of a program folder from the scripts and reference data built
// into the program. Existing files are left alone.
namespace DatabaseCreator {

// Version of the shipped reference data (SERVICE_TABLE.SPR_VERSION and the FILES row).
QString referenceVersion();

struct Result
{
    bool ok = true;
    QString error;        // Russian text when !ok
    QStringList created;  // file names created by this call
};

// Creates whichever of 2TP_DATA.FDB and 2TP_SERVICE.FDB is absent in `folder`. A half-made file is removed.
Result createMissing(const QString &folder);

// Creates one database at `path` from `script` (statements separated as isql reads them, SET TERM included).
// Throws DbError.
void createDatabase(const QString &path, const QString &script);

// Splits an isql-style script into statements, honouring SET TERM and skipping comments.
QStringList splitScript(const QString &script);

} // namespace DatabaseCreator
