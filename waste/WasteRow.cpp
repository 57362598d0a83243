/*
 * Describes the graphs of a waste row, namely their database columns, their captions and which of
 * them are typed or computed. It also keeps a row's computed graphs consistent with its entered
 * ones. recalc derives graphs 7, 12 and 15 through exact Quantity sums, and the post rules call
 * it. graphBeyondLimitOnPost applies those rules to a copy before checking each graph against the
 * limit. isBalanced compares a row with its own recalculated copy.
 */
#include "WasteRow.h"

#include "NumberText.h"


namespace WasteGraph {

const QStringList &columns()
{
    static const QStringList names = {
        QStringLiteral("GARBAGEONSTARTPERIOD"),
        QStringLiteral("GARBAGEFORPERIOD"),
        QStringLiteral("GARBAGEFROMOTHERORGTOTAL"),
        QStringLiteral("GARBAGEFROMOTHERORGIMPORT"),
        QStringLiteral("GARBAGEUSING"),
        QStringLiteral("GARBAGEINACTIVE"),
        QStringLiteral("GARBAGETOOTHERORGTOTAL"),
        QStringLiteral("GARBAGETOOTHERORGTOUSING"),
        QStringLiteral("GARBAGETOOTHERORGTOINACTIVE"),
        QStringLiteral("GARBAGETOOTHERORGTOSTORAGE"),
        QStringLiteral("GARBAGETOOTHERORGTOBURIAL"),
        QStringLiteral("GARBAGEONOWNOBJECTSTOTAL"),
        QStringLiteral("GARBAGEONOWNOBJECTSTOSTORAGE"),
        QStringLiteral("GARBAGEONOWNOBJECTSTOBURIAL"),
        QStringLiteral("GARBAGEONENDPERIOD"),
    };
    return names;
}

QString column(int graph)
{
    // Graphs are numbered from 1 and the list from 0, so graph 1 is the first column.
    return columns().at(graph - 1);
}

QString sumName(int graph)
{
    // Graph 3 gives "S3".
    return QStringLiteral("S%1").arg(graph);
}

QString caption(int graph, WasteTable table)
{
    const bool q = table == WasteTable::Quarterly;
    // Each caption's parts are separated by "|", header levels from the top with the graph number
    // last; graphs 2 and 12 to 15 read differently in the quarterly table.
    switch (graph) {
    case 1: return QStringLiteral("Наличие отходов на начало отчетного года|1");
    case 2: return q ? QStringLiteral("Образование отходов за отчетный квартал|2")
                     : QStringLiteral("Образование отходов за отчетный год|2");
    case 3: return QStringLiteral("Поступление отходов из других организаций|всего|3");
    case 4: return QStringLiteral("Поступление отходов из других организаций|в т.ч. по импорту|4");
    case 5: return QStringLiteral("Использование отходов|5");
    case 6: return QStringLiteral("Обезвреживание отходов|6");
    case 7: return QStringLiteral("Передача отходов другим организациям|всего|7");
    case 8: return QStringLiteral("Передача отходов другим организациям|из них:|для использования|8");
    case 9: return QStringLiteral("Передача отходов другим организациям|из них:|для обезвреживания|9");
    case 10: return QStringLiteral("Передача отходов другим организациям|из них:|для хранения|10");
    case 11: return QStringLiteral("Передача отходов другим организациям|из них:|для захоронения|11");
    case 12: return q ? QStringLiteral("Размещение отходов на собственных объектах за отчетный квартал|всего|12")
                      : QStringLiteral("Размещение отходов на собственных объектах за отчетный год|всего|12");
    case 13: return q ? QStringLiteral("Размещение отходов на собственных объектах за отчетный квартал|из них:|хранение|13")
                      : QStringLiteral("Размещение отходов на собственных объектах за отчетный год|из них:|хранение|13");
    case 14: return q ? QStringLiteral("Размещение отходов на собственных объектах за отчетный квартал|из них:|захоронение|14")
                      : QStringLiteral("Размещение отходов на собственных объектах за отчетный год|из них:|захоронение|14");
    case 15: return q ? QStringLiteral("Наличие на предприятии на конец отчетного квартала (СПРАВОЧНО)|15")
                      : QStringLiteral("Наличие на предприятии на конец отчетного года |15");
    }
    return {};
}

bool isComputed(int graph)
{
    return graph == ToOtherOrgTotal || graph == OnOwnObjectsTotal || graph == OnEndPeriod;
}

bool isTypable(int graph, WasteTable table)
{
    if (graph < 1 || graph > Count || isComputed(graph))
        return false;
    // Graph 1, the amount at the start of the year, cannot be typed in the quarterly table.
    return !(graph == 1 && table == WasteTable::Quarterly);
}

const QList<int> &entered()
{
    static const QList<int> list = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14};
    return list;
}

int fromColumn(const QString &name)
{
    // Matching is done on the upper-cased name; an unknown name gives 0, a known one its 1-based
    // graph.
    const int i = int(columns().indexOf(name.toUpper()));
    return i < 0 ? 0 : i + 1;
}

} // namespace WasteGraph

double roundDecimals(double x, int decimals)
{
    // Goes through the exact decimal, so halves are judged by the digits: 2.675, stored as a
    // double slightly below it, still rounds to 2.68 with 2 decimals, because the 5 follows an odd
    // 7.
    return Quantity::fromDouble(x).rounded(decimals).toDouble();
}

namespace {

Quantity q(const WasteRow &row, int graph)
{
    return quantityOf(row.graph(graph));
}

} // namespace

void recalc(WasteRow &row, WasteTable table)
{
    // Exact sums of the decimals, so neither the order of addition nor a binary neighbour decides a half.
    if (table == WasteTable::Annual) {
        // In the annual table the derived graphs are rounded half to even to 3 decimals, and graph
        // 15 subtracts this rounded graph 7: with graph 8 at 1.0005 and graphs 9 to 11 empty,
        // graph 7 becomes 1.000.
        const Quantity g7 = (q(row, 8) + q(row, 9) + q(row, 10) + q(row, 11)).rounded(3);
        row.setGraph(7, g7.toDouble());
        row.setGraph(12, (q(row, 13) + q(row, 14)).rounded(3).toDouble());
        // Graph 15 is 1 + 2 + 3 - 5 - 6 - 7 - 14, with empty graphs counted as 0.
        row.setGraph(15, (q(row, 1) + q(row, 2) + q(row, 3) - q(row, 5) - q(row, 6) - g7 - q(row, 14)).rounded(3).toDouble());
    } else {
        // The quarterly table keeps the exact sums, unrounded.
        const Quantity g7 = q(row, 8) + q(row, 9) + q(row, 10) + q(row, 11);
        row.setGraph(7, g7.toDouble());
        row.setGraph(12, (q(row, 13) + q(row, 14)).toDouble());
        row.setGraph(15, (q(row, 1) + q(row, 2) + q(row, 3) - q(row, 5) - q(row, 6) - g7 - q(row, 14)).toDouble());
    }
}

int graphBeyondLimit(const WasteRow &row)
{
    // Reports the first graph, counting from 1, whose value lies beyond 10^12 t; gives 0 when
    // every graph is within the limit or empty.
    for (int g = 1; g <= WasteGraph::Count; ++g)
        if (row.graph(g) && !Quantity::fromDouble(*row.graph(g)).isWithinLimit())
            return g;
    return 0;
}

QString beyondLimitText(int graph)
{
    return QStringLiteral("Графа %1: количество превышает допустимое значение. Количество отходов по модулю не может быть "
                          "больше %2.")
        .arg(graph)
        .arg(Quantity::limitText());
}

int graphBeyondLimitOnPost(WasteRow row, WasteTable table)
{
    // The row is a copy, so the post rules run only to find what would be stored, and the caller's
    // row stays as it was.
    if (table == WasteTable::Annual)
        applyAnnualPostRules(row, row.orgId, row.yearId);
    else
        recalc(row, table);
    return graphBeyondLimit(row);
}

QString wasteLabel(const WasteRow &row)
{
    return QStringLiteral("Отход «%1» (ФККО %2)").arg(row.name.trimmed(), row.fkko.trimmed());
}

bool isBalanced(const WasteRow &row, WasteTable table)
{
    WasteRow copy = row;
    recalc(copy, table);
    // True only when recalculating leaves every graph unchanged, compared as exact doubles.
    return copy.graphs == row.graphs;
}

void applyAnnualPostRules(WasteRow &row, int currentOrgId, int currentYearId)
{
    if (row.orgId == 0)
        row.orgId = currentOrgId;
    if (row.yearId == 0)
        row.yearId = currentYearId;
    // A missing class is stored as class 0.
    if (!row.dangerClass)
        row.dangerClass = 0;
    // Each entered quantity rounded half to even to 3 decimals by its digits (NULL becomes 0).
    for (int g : WasteGraph::entered())
        row.setGraph(g, quantityOf(row.graph(g)).rounded(3).toDouble());
    // Recalculated after the rounding, so the derived graphs are built from the values actually
    // stored.
    recalc(row, WasteTable::Annual);
}

void applyQuarterlyPostRules(WasteRow &row, bool loading)
{
    // Bulk loading keeps the imported derived graphs as they are.
    if (!loading)
        recalc(row, WasteTable::Quarterly);
}
