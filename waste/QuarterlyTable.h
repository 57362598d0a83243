#pragma once

#include "WasteSelection.h"
#include "WasteTableData.h"

#include <QSqlDatabase>

class Messenger;

// The quarterly table "2TP_QUARTERS" of a year and quarter, across its objects of negative impact.
class QuarterlyTable : public WasteTableData
{
public:
    QuarterlyTable() : WasteTableData(WasteTable::Quarterly) {}

    // show2tpQ: rows as stored (no recalculation), the objects of negative impact for the lookup, footers.
    void load(const QSqlDatabase &db, int yearId, int quarter);
    void close();

    int yearId() const { return m_yearId; }
    int quarter() const { return m_quarter; }

    // "Объект НВ" of a row: the name of its object of negative impact in this quarter.
    QString objectNvName(const WasteRow &row) const { return m_objectNvNames.value(row.objectNvId); }

    // One level of grouping: "Объект НВ: <name> [<rows>]", groups in ascending order of the name.
    QList<Group> groups() const;

    // Posting: id from the generator when missing, recalc unless `loading` (bulk import), write, and footers
    // unless `loading`.
    void post(const QSqlDatabase &db, int index, bool loading = false);
    // Inserts a new row (not yet posted) at `index` (clamped); returns where it went.
    int insert(int index, const WasteRow &row);
    // A blank row inserted by the grid at the cursor: the object of negative impact of the row the cursor stood on
    // (0 in an empty table) is remembered for the catalogue picker, which fills the new row under it.
    int insertBlank(int cursorIndex);
    int rememberedObjectNv() const { return m_rememberedObjectNv; }
    void cancelNew(int index);

    // Quarter button: no year - refused; the quarter already shown - nothing happens (false); otherwise the row
    // being edited (editingIndex, -1 for none) is posted first in its own quarter, then the quarter is switched and
    // loaded (true).
    bool switchQuarter(const QSqlDatabase &db, Messenger &messenger, WasteSelection &selection, int quarter,
                       int editingIndex = -1);

    static bool checkAdd(Messenger &messenger, const WasteSelection &selection);

    enum class DeleteOutcome { Refused, NothingToDelete, Cancelled, Deleted };
    DeleteOutcome deleteRow(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection, int index);

    // "Очистить таблицу": asks, then removes the quarter's rows and its objects of negative impact together and
    // reloads. False when refused or cancelled.
    bool clearQuarter(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection);
    // The same without the question (command line after --yes, import).
    static void clearQuarterRows(const QSqlDatabase &db, int yearId, int quarter);

private:
    int m_yearId = -1;
    int m_quarter = 1;
    QHash<int, QString> m_objectNvNames;
    int m_rememberedObjectNv = 0;
};
