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
    WasteFooters f;
    const auto add = [](std::optional<double> &sum, const std::optional<double> &value) {
        if (value)
            sum = sum.value_or(0.0) + *value;
    };
    for (const WasteRow &row : rows) {
        const int cls = row.dangerClass.value_or(0);
        for (int g = 0; g < WasteGraph::Count; ++g) {
            if (cls >= 1 && cls <= 5)
                add(f.sums[cls - 1][g], row.graphs[g]);
            add(f.sums[TotalRow][g], row.graphs[g]);
        }
    }
    return f;
}
