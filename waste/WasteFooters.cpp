/*
 * Builds the six footer rows of a waste grid: the label of each footer row, and the exact
 * per-class and total sums of each graph.
 */
#include "WasteFooters.h"

QString WasteFooters::label(int footerRow)
{
    switch (footerRow) {
    case 0: return QStringLiteral("Всего по I классу опасности");
    case 1: return QStringLiteral("Всего по II классу опасности");
    case 2: return QStringLiteral("Всего по III классу опасности");
    case 3: return QStringLiteral("Всего по IV классу опасности");
    case 4: return QStringLiteral("Всего по V классу опасности");
    case 5: return QStringLiteral("ВСЕГО");
    }
    return {};
}

WasteFooters WasteFooters::compute(const QList<WasteRow> &rows)
{
    // Exact decimal sums: the totals do not depend on the order of the rows.
    std::array<std::array<Quantity, WasteGraph::Count>, RowCount> exact{};
    std::array<std::array<bool, WasteGraph::Count>, RowCount> present{};
    for (const WasteRow &row : rows) {
        // A missing class counts as 0, and any class outside 1..5 adds only to the total row.
        const int cls = row.dangerClass.value_or(0);
        for (int g = 0; g < WasteGraph::Count; ++g) {
            if (!row.graphs[g])
                continue;
            // Summing as Quantity keeps decimals exact: 0.1 and 0.2 add to a total whose double is
            // 0.3, not the 0.30000000000000004 that double addition gives.
            const Quantity v = Quantity::fromDouble(*row.graphs[g]);
            if (cls >= 1 && cls <= 5) {
                exact[cls - 1][g] += v;
                present[cls - 1][g] = true;
            }
            exact[TotalRow][g] += v;
            present[TotalRow][g] = true;
        }
    }
    WasteFooters f;
    // Only a cell that received at least one value is filled; the rest stay empty rather than 0.
    for (int r = 0; r < RowCount; ++r)
        for (int g = 0; g < WasteGraph::Count; ++g)
            if (present[r][g])
                f.sums[r][g] = exact[r][g].toDouble();
    return f;
}
