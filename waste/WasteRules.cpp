/*
 * Decides whether a waste-row cell holds an invalid value and builds the grid's colouring and
 * editing choices on that test. isInvalidCell is the single check: breaksGraph3Or15 and
 * cellBackground both call it, so the red cells and the report refusal follow one rule. The
 * remaining functions read a danger class from a catalogue code's last character and decide when a
 * class may be edited, or compare the burial-object figures.
 */
#include "WasteRules.h"

namespace WasteRules {

namespace {

// A quantity as the table's rule compares it: the annual table at its 3 decimals, the quarterly one exactly.
Quantity compared(const WasteRow &row, int graph, WasteTable table)
{
    // Example: graph 3 = 1.0001 and graph 4 = 1.0004 both round to 1.000, so the annual table
    // finds nothing while the quarterly table flags graph 4.
    const Quantity q = quantityOf(row.graph(graph));
    return table == WasteTable::Annual ? q.rounded(3) : q;
}

} // namespace

bool isInvalidCell(const WasteRow &row, int column, WasteTable table)
{
    switch (column) {
    case WasteColumn::DangerClass:
        return row.classOrZero() == 0;
    case 4:
        // NULL compares as nothing, as in the report check's statement.
        return row.graph(3) && row.graph(4) && compared(row, 4, table) > compared(row, 3, table);
    case WasteGraph::ToOtherOrgTotal:
    case WasteGraph::OnOwnObjectsTotal:
    case WasteGraph::OnEndPeriod:
        // A NULL total reaches here as 0, which is not negative, so it is never red.
        return compared(row, column, table).isNegative();
    default:
        return false;
    }
}

bool breaksGraph3Or15(const WasteRow &row)
{
    return isInvalidCell(row, 4, WasteTable::Annual) || isInvalidCell(row, WasteGraph::OnEndPeriod, WasteTable::Annual);
}

std::optional<unsigned> cellBackground(const WasteRow &row, int column, bool wholeOrganization, bool inCurrentRow,
                                       bool isFocusedCell, bool gridHasFocus, WasteTable table)
{
    // Checked before validity, so in the whole-organization view even an invalid cell gets this
    // shade rather than red.
    if (wholeOrganization)
        return wholeOrganizationBackground;
    if (!isInvalidCell(row, column, table))
        return std::nullopt;
    if (inCurrentRow && !isFocusedCell && gridHasFocus)
        return invalidCurrentRowBackground;
    return invalidBackground;
}

bool updateDangerClassEditing(int column, const WasteRow &row)
{
    if (column != WasteColumn::DangerClass)
        return true;
    // The null/empty split depends on readRow keeping a NULL FKKO as a null QString and an empty
    // text as an empty one.
    if (row.fkko.isNull())
        return false;
    if (row.fkko.isEmpty())
        return true;
    // Example: a code ending in "0" leaves the class cell editable, one ending in "3" locks it.
    return row.fkko.endsWith(u'0');
}

CodeClass classFromCode(const QString &code)
{
    if (code.isEmpty())
        return {true, std::nullopt};
    const QChar last = code.back();
    if (last < u'0' || last > u'9')
        return {false, std::nullopt};
    // Example: a code ending in '4' gives class 4; a code ending in a letter gives ok false and no
    // class.
    return {true, last.unicode() - u'0'};
}

bool ownClassEditable(const QString &baseCode, bool enableChangeNotZero)
{
    if (baseCode.isEmpty())
        return true;
    return enableChangeNotZero || baseCode.endsWith(u'0');
}

bool isBurialNotStandardInvalid(const QVariant &numberOfObjects, const QVariant &notStandard)
{
    const double all = numberOfObjects.isNull() ? 0.0 : numberOfObjects.toDouble();
    const double bad = notStandard.isNull() ? 0.0 : notStandard.toDouble();
    return bad > all;
}

} // namespace WasteRules
