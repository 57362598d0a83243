/*
 * Keeps the rows of one year and quarter of the quarterly table in memory, with the names of that
 * quarter's objects of negative impact, and mirrors each edit to the database. load fills rows,
 * names and footers. post writes a row and registers a newly stored id in the id index. insert,
 * cancelNew and deleteRow shift positions and so rebuild that index. The commands that act on the
 * quarter first check that a year is chosen; when none is, they show the no-year message and stop.
 */
#include "QuarterlyTable.h"

#include "Messenger.h"
#include "Sql.h"
#include "WasteMessages.h"
#include "WasteStore.h"

#include <QMap>

void QuarterlyTable::load(const QSqlDatabase &db, int yearId, int quarter)
{
    m_yearId = yearId;
    m_quarter = quarter;
    QList<WasteRow> rows = WasteStore::quarterlyRows(db, yearId, quarter);
    m_objectNvNames = WasteStore::objectNvNames(db, yearId, quarter);
    setRows(std::move(rows));
    updateFooters();
}

void QuarterlyTable::close()
{
    m_yearId = -1;
    m_objectNvNames.clear();
    m_rows.clear();
    m_index.clear();
    m_open = false;
    m_footers = {};
}

QList<WasteTableData::Group> QuarterlyTable::groups() const
{
    QMap<QString, QList<int>> byName;
    // A row whose object has no name in this quarter gets an empty name, so all such rows fall
    // into one group, which sorts first.
    for (int i = 0; i < m_rows.size(); ++i)
        byName[objectNvName(m_rows.at(i))].append(i);
    QList<Group> list;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        list.append({QStringLiteral("Объект НВ: %1 [%2]").arg(it.key()).arg(it->size()), *it});
    return list;
}

void QuarterlyTable::post(const QSqlDatabase &db, int index, bool loading)
{
    WasteRow &row = m_rows[index];
    const bool fresh = row.id == 0;
    WasteStore::postQuarterly(db, row, loading);
    // Only a row that was new before posting is added to the id index, its id having been filled
    // in by the store.
    if (fresh)
        m_index.insert(row.id, index);
    // During bulk loading the footers are not recomputed after each row; they stay as they were
    // until updateFooters runs.
    if (!loading)
        updateFooters();
}

int QuarterlyTable::insert(int index, const WasteRow &row)
{
    const int at = std::clamp(index, 0, int(m_rows.size()));
    m_rows.insert(at, row);
    // Inserting shifts the positions of all later rows, so the id index is rebuilt.
    reindex();
    return at;
}

int QuarterlyTable::insertBlank(int cursorIndex)
{
    const bool onRow = cursorIndex >= 0 && cursorIndex < m_rows.size();
    // A cursor outside the rows appends the blank row and remembers object 0.
    m_rememberedObjectNv = onRow ? m_rows.at(cursorIndex).objectNvId : 0;
    return insert(onRow ? cursorIndex : int(m_rows.size()), WasteRow{});
}

void QuarterlyTable::cancelNew(int index)
{
    if (index >= 0 && index < m_rows.size() && m_rows.at(index).id == 0) {
        m_rows.removeAt(index);
        reindex();
    }
}

bool QuarterlyTable::switchQuarter(const QSqlDatabase &db, Messenger &messenger, WasteSelection &selection, int quarter,
                                   int editingIndex)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return false;
    }
    if (quarter == selection.quarter)
        return false;
    // Posted while the table still holds the old quarter's rows, so the edit is written before
    // load replaces them.
    if (editingIndex >= 0 && editingIndex < m_rows.size())
        post(db, editingIndex);
    selection.quarter = quarter;
    load(db, selection.yearId, quarter);
    return true;
}

bool QuarterlyTable::checkAdd(Messenger &messenger, const WasteSelection &selection)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return false;
    }
    return true;
}

QuarterlyTable::DeleteOutcome QuarterlyTable::deleteRow(const QSqlDatabase &db, Messenger &messenger,
                                                        const WasteSelection &selection, int index)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return DeleteOutcome::Refused;
    }
    if (m_rows.isEmpty() || index < 0 || index >= m_rows.size())
        return DeleteOutcome::NothingToDelete;
    if (!messenger.confirm(WasteMessages::deleteRow()))
        return DeleteOutcome::Cancelled;
    // A row with id 0 was never written, so only the in-memory row goes.
    if (m_rows.at(index).id != 0)
        WasteStore::remove(db, WasteTable::Quarterly, m_rows.at(index).id);
    m_rows.removeAt(index);
    reindex();
    updateFooters();
    return DeleteOutcome::Deleted;
}

bool QuarterlyTable::clearQuarter(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return false;
    }
    if (!messenger.confirm(WasteMessages::clearQuarter()))
        return false;
    clearQuarterRows(db, selection.yearId, selection.quarter);
    // Reloaded so the rows, names and footers show the now empty quarter.
    load(db, selection.yearId, selection.quarter);
    return true;
}

void QuarterlyTable::clearQuarterRows(const QSqlDatabase &db, int yearId, int quarter)
{
    // Rows and their objects go together or not at all.
    Transaction t(db);
    Sql::exec(db, QStringLiteral("DELETE FROM \"2TP_QUARTERS\" WHERE ID_Year = ? AND Quarter = ?"), {yearId, quarter});
    Sql::exec(db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year = ? AND Quarter = ?"), {yearId, quarter});
    t.commit();
}
