/*
 * Turns the user's choice from the catalogue or the own-waste list into a Choice. It then writes
 * that choice into the annual or quarterly table, either replacing the current row or adding a new
 * one, and posts it at once. A picker opened on a row starts in replace mode; after the first
 * replacement m_replace is cleared, so every later choice in the same picker adds. Before writing,
 * warnDuplicate tells the user when the code already appears in the selected year and object or
 * quarter. canClose keeps the picker open while an own-list entry lacks a base code.
 */
#include "FkkoPicker.h"

#include "AnnualTable.h"
#include "Messenger.h"
#include "QuarterlyTable.h"
#include "WasteMessages.h"
#include "WasteRules.h"
#include "WasteStore.h"

namespace {

// Sets every entered graph of a new row to 0, so it posts with numbers rather than empty fields.
void zeroEntered(WasteRow &row)
{
    for (int g : WasteGraph::entered())
        row.setGraph(g, 0.0);
}

} // namespace

std::optional<FkkoPicker::Choice> FkkoPicker::fromCatalogue(Messenger &messenger, const FkkoCatalogue::Entry *current)
{
    // No catalogue row: nothing is chosen (an empty choice would wipe the row it replaces).
    if (!current)
        return std::nullopt;
    Choice c;
    c.name = current->name;
    c.fkko = current->fkko;
    // The class is read from the code's last character; on failure the error text quotes that
    // character.
    const WasteRules::CodeClass cls = WasteRules::classFromCode(c.fkko);
    if (!cls.ok) {
        messenger.error(QStringLiteral("'%1' не является целым числом.").arg(c.fkko.right(1)));
        return std::nullopt;
    }
    c.dangerClass = cls.dangerClass;
    return c;
}

std::optional<FkkoPicker::Choice> FkkoPicker::fromOwnList(Messenger &messenger, const OwnWaste &entry)
{
    if (!entry.hasBase()) {
        messenger.error(WasteMessages::ownEntryWithoutBase());
        return std::nullopt;
    }
    // An own entry without a class is given class 0 here directly.
    return Choice{entry.name, entry.fkko, entry.dangerClass.value_or(0)};
}

void FkkoPicker::warnDuplicate(const QSqlDatabase &db, Messenger &messenger, const Choice &choice,
                               const WasteSelection &selection)
{
    // The code "-1" is never checked for duplicates.
    if (choice.fkko == QLatin1String("-1"))
        return;
    // The annual count looks within the selected object and the quarterly count within the
    // selected quarter, both in the selected year.
    const int count = m_table == WasteTable::Annual
                          ? WasteStore::annualCodeCount(db, selection.yearId, choice.fkko, selection.objectId)
                          : WasteStore::quarterlyCodeCount(db, selection.yearId, choice.fkko, selection.quarter);
    if (count <= 0)
        return;
    // Only a replacement in the quarterly table shows a warning icon; every other case shows
    // information. Either way the choice still goes ahead.
    const bool warning = m_table == WasteTable::Quarterly && m_replace;
    messenger.message(WasteMessages::duplicateCode(), Messenger::titleMessage(),
                      warning ? Messenger::Icon::Warning : Messenger::Icon::Information);
}

FkkoPicker::Outcome FkkoPicker::chooseAnnual(const QSqlDatabase &db, Messenger &messenger, const Choice &choice,
                                             AnnualTable &table, const WasteSelection &selection, int currentIndex,
                                             bool currentIsNew)
{
    warnDuplicate(db, messenger, choice, selection);
    Outcome out;
    const bool hasCurrent = currentIndex >= 0 && currentIndex < table.rowCount();
    if (m_replace) {
        // A table without a current row gets a new one, as editing an empty table inserts.
        out.index = hasCurrent ? currentIndex : table.append(WasteRow{});
        WasteRow &row = table.editRow(out.index);
        row.objectId = selection.objectId;
        row.name = choice.name;
        row.fkko = choice.fkko;
        row.dangerClass = choice.dangerClass;
        // A posted row being replaced keeps its owner, year and entered graphs; only a row just
        // appended, here or in the grid, has them set and zeroed.
        if (currentIsNew || !hasCurrent) {
            row.orgId = selection.orgId;
            row.yearId = selection.yearId;
            zeroEntered(row);
        }
        table.post(db, out.index, selection);
        // A further choice in the same picker adds.
        m_replace = false;
    } else {
        WasteRow row;
        row.objectId = selection.objectId;
        row.orgId = selection.orgId;
        row.yearId = selection.yearId;
        row.dangerClass = choice.dangerClass;
        row.name = choice.name;
        row.fkko = choice.fkko;
        zeroEntered(row);
        // Appended at the end; the post then writes it and, as a fresh row, adds it to the table's
        // id index.
        out.index = table.append(row);
        table.post(db, out.index, selection);
    }
    // Closing is only a request: the caller must still ask canClose.
    out.close = closeOnChoice;
    return out;
}

FkkoPicker::Outcome FkkoPicker::chooseQuarterly(const QSqlDatabase &db, Messenger &messenger, const Choice &choice,
                                                QuarterlyTable &table, const WasteSelection &selection,
                                                int currentIndex, bool currentIsNew, int currentObjectNv)
{
    warnDuplicate(db, messenger, choice, selection);
    Outcome out;
    const bool hasCurrent = currentIndex >= 0 && currentIndex < table.rowCount();
    if (m_replace) {
        // In replace mode the object of negative impact comes from the argument and not from the
        // row at the cursor.
        int objectNv = currentObjectNv;
        if (!hasCurrent)
            currentIndex = table.insert(table.rowCount(), WasteRow{});
        out.index = currentIndex;
        WasteRow &row = table.editRow(out.index);
        row.name = choice.name;
        row.fkko = choice.fkko;
        row.dangerClass = choice.dangerClass;
        if (currentIsNew || !hasCurrent) {
            row.orgId = selection.orgId;
            row.yearId = selection.yearId;
            row.quarter = selection.quarter;
            row.objectNvId = objectNv;
            zeroEntered(row);
        }
        table.post(db, out.index);
        m_replace = false;
    } else {
        // The new row goes in at the cursor, under the object of negative impact of the row it stood on.
        const int objectNv = hasCurrent ? table.row(currentIndex).objectNvId : currentObjectNv;
        WasteRow row;
        row.orgId = selection.orgId;
        row.yearId = selection.yearId;
        row.dangerClass = choice.dangerClass;
        row.name = choice.name;
        row.fkko = choice.fkko;
        row.quarter = selection.quarter;
        row.objectNvId = objectNv;
        zeroEntered(row);
        // Without a current row the new row goes first, at index 0; otherwise it takes the
        // cursor's place and pushes that row down.
        out.index = table.insert(hasCurrent ? currentIndex : 0, row);
        table.post(db, out.index);
    }
    out.close = closeOnChoice;
    return out;
}

bool FkkoPicker::canClose(Messenger &messenger, const OwnWasteList &ownList)
{
    // A negative result means every own-list entry has a base code.
    if (ownList.firstWithoutBase() < 0)
        return true;
    messenger.error(WasteMessages::ownListWithoutBase());
    return false;
}
