#pragma once

#include "WasteRow.h"

#include <QList>

#include <array>
#include <optional>

// The six footer rows of a waste grid: the sums of each graph over the rows of classes I..V and over all rows
// (class 0 and rows without class count only in the last). A sum over no value is empty and shows as zero.
struct WasteFooters
{
    static constexpr int RowCount = 6;
    static constexpr int TotalRow = 5;

    // Label in the name column of footer row 0..5.
    static QString label(int footerRow);

    std::array<std::array<std::optional<double>, WasteGraph::Count>, RowCount> sums{};

    const std::optional<double> &sum(int footerRow, int graph) const { return sums[footerRow][graph - 1]; }

    // Exact decimal sums over rows in memory (Quantity), as the nearest doubles.
    static WasteFooters compute(const QList<WasteRow> &rows);

    bool operator==(const WasteFooters &) const = default;
};
