#pragma once

#include "WasteFooters.h"
#include "WasteRow.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <optional>

// Reading and writing waste rows of "2TP" and "2TP_QUARTERS" on the working connection. Rows come in id order.
namespace WasteStore {

QString tableName(WasteTable table); // "2TP" / "2TP_QUARTERS"
QString keyColumn(WasteTable table); // "_ID_2TP" / "_ID_2TPQ"

// Annual rows of a year; objectId 0 gives every object's rows.
QList<WasteRow> annualRows(const QSqlDatabase &db, int yearId, int objectId);
QList<WasteRow> quarterlyRows(const QSqlDatabase &db, int yearId, int quarter);
std::optional<WasteRow> row(const QSqlDatabase &db, WasteTable table, int id);

// Posting through the working table: the before-post rules (the id drawn from the generator when the row has none),
// then the row is written; the rules are skipped while `loading` (annual: the table is being loaded or rebuilt;
// quarterly: bulk import), as they are in the grids.
void postAnnual(const QSqlDatabase &db, WasteRow &row, int currentOrgId, int currentYearId, bool loading = false);
void postQuarterly(const QSqlDatabase &db, WasteRow &row, bool loading = false);
// Writes the row as it is: insert when no row has its id, else update. A row without id draws one first.
void write(const QSqlDatabase &db, WasteTable table, WasteRow &row);
// Writes only graphs 7, 12 and 15 of the rows, in one transaction.
void writeComputed(const QSqlDatabase &db, WasteTable table, const QList<const WasteRow *> &rows);
void remove(const QSqlDatabase &db, WasteTable table, int id);

// The six footer rows of the stored rows of the year (annual: objectId 0 for all objects; quarterly: the quarter),
// summed exactly.
WasteFooters annualFooters(const QSqlDatabase &db, int yearId, int objectId);
WasteFooters quarterlyFooters(const QSqlDatabase &db, int yearId, int quarter);

// Rows with this code: annual within the year (and the object unless 0), quarterly within the year's quarter.
int annualCodeCount(const QSqlDatabase &db, int yearId, const QString &fkko, int objectId);
int quarterlyCodeCount(const QSqlDatabase &db, int yearId, const QString &fkko, int quarter);

// Names of the year's objects (_ID_OBJECT -> NAME) and of a quarter's objects of negative impact
// (_ID_OBJECTNV -> NAMENV), for the lookups of the grids.
QHash<int, QString> objectNames(const QSqlDatabase &db, int yearId);
QHash<int, QString> objectNvNames(const QSqlDatabase &db, int yearId, int quarter);
int objectCount(const QSqlDatabase &db, int yearId);

} // namespace WasteStore
