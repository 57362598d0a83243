#include "WasteRow.h"

#include "NumberText.h"

#include <cfenv>
#include <cmath>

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
    return columns().at(graph - 1);
}

QString sumName(int graph)
{
    return QStringLiteral("S%1").arg(graph);
}

QString caption(int graph, WasteTable table)
{
    const bool q = table == WasteTable::Quarterly;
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
    return !(graph == 1 && table == WasteTable::Quarterly);
}

const QList<int> &entered()
{
    static const QList<int> list = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14};
    return list;
}

int fromColumn(const QString &name)
{
    const int i = int(columns().indexOf(name.toUpper()));
    return i < 0 ? 0 : i + 1;
}

} // namespace WasteGraph

double roundDecimals(long double x, int decimals)
{
    // Scale and unscale by powers of ten held in extended precision; nearbyintl honours the default
    // round-to-nearest-even mode.
    long double scale = 1.0L;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0L;
    const long double inverse = 1.0L / scale;
    const long double r = std::nearbyintl(x * scale) * inverse;
    // No "-0" in stored quantities.
    return r == 0.0L ? 0.0 : double(r);
}

namespace {

// x + y + ... left to right in extended precision.
long double v(const WasteRow &row, int graph)
{
    return static_cast<long double>(row.value(graph));
}

} // namespace

void recalc(WasteRow &row, WasteTable table)
{
    if (table == WasteTable::Annual) {
        row.setGraph(7, round3(v(row, 8) + v(row, 9) + v(row, 10) + v(row, 11)));
        row.setGraph(12, round3(v(row, 13) + v(row, 14)));
        row.setGraph(15, round3(v(row, 1) + v(row, 2) + v(row, 3) - v(row, 5) - v(row, 6) - v(row, 7) - v(row, 14)));
    } else {
        row.setGraph(7, double(v(row, 8) + v(row, 9) + v(row, 10) + v(row, 11)));
        row.setGraph(12, double(v(row, 13) + v(row, 14)));
        row.setGraph(15, roundDecimals(v(row, 1) + v(row, 2) + v(row, 3) - v(row, 5) - v(row, 6) - v(row, 7) - v(row, 14), 10));
    }
}

bool isBalanced(const WasteRow &row, WasteTable table)
{
    WasteRow copy = row;
    recalc(copy, table);
    return copy.graphs == row.graphs;
}

void applyAnnualPostRules(WasteRow &row, int currentOrgId, int currentYearId)
{
    if (row.orgId == 0)
        row.orgId = currentOrgId;
    if (row.yearId == 0)
        row.yearId = currentYearId;
    if (!row.dangerClass)
        row.dangerClass = 0;
    // Each entered quantity goes through its text form: the field's text (15 significant digits), normalised and
    // rounded to 3 decimals, read back.
    for (int g : WasteGraph::entered()) {
        const std::optional<double> &value = row.graph(g);
        const QString text = value ? NumberText::generalText(*value) : QString();
        bool ok = false;
        const QString normal = NumberText::normalizeNumberText(text, true, &ok);
        const std::optional<double> back = NumberText::parse(normal);
        row.setGraph(g, ok && back ? *back : round3(value.value_or(0.0)));
    }
    recalc(row, WasteTable::Annual);
}

void applyQuarterlyPostRules(WasteRow &row, bool loading)
{
    if (!loading)
        recalc(row, WasteTable::Quarterly);
}
