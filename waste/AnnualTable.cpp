/*
 * Loads the annual rows of a year and object, recalculates each row, and writes back only the rows
 * whose computed graphs 7, 12 or 15 changed. It then keeps the rows, an id-to-index map and the
 * year's object names for grouping and footers. Posting, appending, cancelling and deleting keep
 * m_rows and m_index in step, and a row enters the index only once it has a nonzero id. The checks
 * chain: checkAdd tests the year, checkReplace tests the object count, and checkTyping refuses the
 * whole-organization view, each showing its message before returning false.
 */
#include "AnnualTable.h"

#include "Messenger.h"
#include "WasteMessages.h"
#include "WasteStore.h"

#include <QMap>

AnnualTable::LoadResult AnnualTable::load(const QSqlDatabase &db, int yearId, int objectId)
{
    LoadResult result;
    QList<WasteRow> rows = WasteStore::annualRows(db, yearId, objectId);
    // Rows written by statements (build, carry-over) meet the balance here; unchanged rows are not written again.
    QList<const WasteRow *> changed;
    for (WasteRow &row : rows) {
        // Snapshot of the three computed graphs before recalc; comparing the two arrays tells
        // whether the row must be written.
        const auto before = std::array{row.graph(7), row.graph(12), row.graph(15)};
        recalc(row, WasteTable::Annual);
        if (before != std::array{row.graph(7), row.graph(12), row.graph(15)})
            changed.append(&row);
    }
    // The pointers in `changed` point into `rows`, so this write must happen before `rows` is
    // moved into the table below.
    WasteStore::writeComputed(db, WasteTable::Annual, changed);
    result.rows = int(rows.size());
    result.rewritten = int(changed.size());

    m_yearId = yearId;
    m_objectId = objectId;
    // Names are read for the whole year, so objectName can label the rows of every object when
    // objectId is 0.
    m_objectNames = WasteStore::objectNames(db, yearId);
    setRows(std::move(rows));
    updateFooters();
    return result;
}

void AnnualTable::close()
{
    // These are the same values as the member defaults, so a closed table looks like a fresh one.
    m_yearId = -1;
    m_objectId = 0;
    m_objectNames.clear();
    m_rows.clear();
    m_index.clear();
    m_open = false;
    m_footers = {};
}

QString AnnualTable::classCaption(const std::optional<int> &dangerClass, int rowCount)
{
    // Example: class 4 with 12 rows gives "Класс опасности: 4 [12]"; no class leaves the number
    // empty.
    return QStringLiteral("Класс опасности: %1 [%2]").arg(dangerClass ? QString::number(*dangerClass) : QString()).arg(rowCount);
}

QList<AnnualTable::ObjectGroup> AnnualTable::groups() const
{
    // Rows without class sort before class 0, as an empty value does.
    QMap<QString, QMap<int, QList<int>>> tree;
    for (int i = 0; i < m_rows.size(); ++i) {
        const WasteRow &r = m_rows.at(i);
        // A missing class is stored under key -1, so QMap's ascending order puts it first; objects
        // sort by name text. Indexes are appended in m_rows order.
        tree[objectName(r)][r.dangerClass ? *r.dangerClass : -1].append(i);
    }
    QList<ObjectGroup> list;
    for (auto o = tree.cbegin(); o != tree.cend(); ++o) {
        ObjectGroup group{o.key(), {}};
        for (auto c = o->cbegin(); c != o->cend(); ++c) {
            // Key -1 becomes "no class" again, so the caption shows an empty class.
            const std::optional<int> cls = c.key() < 0 ? std::nullopt : std::optional<int>(c.key());
            group.classes.append({classCaption(cls, int(c->size())), *c});
        }
        list.append(group);
    }
    return list;
}

void AnnualTable::post(const QSqlDatabase &db, int index, const WasteSelection &selection)
{
    WasteRow &row = m_rows[index];
    // Taken before the post, because postAnnual may give the row its id; only such a fresh row is
    // then added to m_index.
    const bool fresh = row.id == 0;
    WasteStore::postAnnual(db, row, selection.orgId, selection.yearId);
    if (fresh)
        m_index.insert(row.id, index);
    updateFooters();
}

int AnnualTable::append(const WasteRow &row)
{
    m_rows.append(row);
    // An unposted row (id 0) stays out of the index until a post gives it an id.
    if (row.id != 0)
        m_index.insert(row.id, int(m_rows.size()) - 1);
    return int(m_rows.size()) - 1;
}

void AnnualTable::cancelNew(int index)
{
    // Only a row that was never posted is dropped; out-of-range or posted rows are ignored.
    // reindex is needed because later rows shift down.
    if (index >= 0 && index < m_rows.size() && m_rows.at(index).id == 0) {
        m_rows.removeAt(index);
        reindex();
    }
}

bool AnnualTable::checkAdd(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return false;
    }
    return checkReplace(db, messenger, selection);
}

bool AnnualTable::checkReplace(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection)
{
    // Checks the database and not the selection, so it holds even when the view is otherwise
    // valid.
    if (WasteStore::objectCount(db, selection.yearId) == 0) {
        messenger.error(WasteMessages::noObjects());
        return false;
    }
    return checkTyping(messenger, selection);
}

bool AnnualTable::checkTyping(Messenger &messenger, const WasteSelection &selection)
{
    if (selection.isWholeOrganization()) {
        messenger.error(WasteMessages::wholeOrganization());
        return false;
    }
    return true;
}

AnnualTable::DeleteOutcome AnnualTable::deleteRow(const QSqlDatabase &db, Messenger &messenger,
                                                  const WasteSelection &selection, int index)
{
    if (!selection.hasYear()) {
        messenger.guard(WasteMessages::noYear());
        return DeleteOutcome::Refused;
    }
    if (!checkTyping(messenger, selection))
        return DeleteOutcome::Refused;
    // The view guards come first, so a refused view shows its message even on an empty table.
    if (m_rows.isEmpty() || index < 0 || index >= m_rows.size())
        return DeleteOutcome::NothingToDelete;
    if (!messenger.confirm(WasteMessages::deleteRow()))
        return DeleteOutcome::Cancelled;
    // An unposted row exists only in memory, so only a row with an id is removed from the
    // database.
    if (m_rows.at(index).id != 0)
        WasteStore::remove(db, WasteTable::Annual, m_rows.at(index).id);
    m_rows.removeAt(index);
    // After removeAt, every later row sits one index lower, so the id-to-index map must be
    // rebuilt.
    reindex();
    updateFooters();
    return DeleteOutcome::Deleted;
}
