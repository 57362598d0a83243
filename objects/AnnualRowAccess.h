#pragma once

#include "WasteRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <optional>

// Reading and rewriting stored rows of "2TP" for the operations of this folder: the carry-over and the move.
// The rules applied to the rows are the waste rules (WasteRow.h).
class AnnualRowAccess
{
public:
    explicit AnnualRowAccess(QSqlDatabase db) : m_db(std::move(db)) {}

    // Rows of the year in id order; objectId 0 gives every object's rows.
    QList<WasteRow> rows(int yearId, int objectId);
    std::optional<WasteRow> row(int id);

    // Posting an existing row: the annual before-post rules, then every column written.
    void post(WasteRow &row, int currentOrgId, int currentYearId);

private:
    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_update;
};
