#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The two tables a waste row lives in: "2TP" (annual, per object) and "2TP_QUARTERS" (per quarter and object of
// negative impact). They share the fifteen quantities but round them differently.
enum class WasteTable { Annual, Quarterly };

// Graph numbers 1..15 of the form; 7, 12 and 15 are computed.
namespace WasteGraph {

inline constexpr int Count = 15;
inline constexpr int ToOtherOrgTotal = 7;   // 8 + 9 + 10 + 11
inline constexpr int OnOwnObjectsTotal = 12; // 13 + 14
inline constexpr int OnEndPeriod = 15;      // 1 + 2 + 3 - 5 - 6 - 7 - 14

// Column of graph n as stored (upper case), e.g. "GARBAGEONSTARTPERIOD" for 1.
QString column(int graph);
// All fifteen columns in graph order.
const QStringList &columns();
// "S1".."S15": the names of the sums in every totalling statement.
QString sumName(int graph);
// Column caption of the grid, levels separated by "|", the last level the graph number.
QString caption(int graph, WasteTable table);

bool isComputed(int graph);
// Whether the user may type into the graph's cell: computed graphs never, graph 1 not in the quarterly grid.
bool isTypable(int graph, WasteTable table);
// The twelve entered graphs 1..6, 8..11, 13, 14.
const QList<int> &entered();

// Graph number of a stored column name (any case), or 0.
int fromColumn(const QString &column);

} // namespace WasteGraph

// One row of either table, as plain data. Quantities keep NULL (import may leave it) apart from 0; NULL counts as
// 0 in every sum.
struct WasteRow
{
    int id = 0; // _ID_2TP / _ID_2TPQ; 0 while not stored
    int orgId = 0;
    int yearId = 0;
    QString name;
    QString fkko; // a null string is a NULL code (no code at all), unlike an empty one
    std::optional<int> dangerClass;
    std::array<std::optional<double>, WasteGraph::Count> graphs{};
    std::optional<int> dangerGroup;

    // Annual only.
    int objectId = 0;
    // Quarterly only.
    int quarter = 0;
    int objectNvId = 0;
    std::optional<int> rowRef; // ID_ROW

    // Graph n (1..15) as it counts in sums.
    double value(int graph) const { return graphs[graph - 1].value_or(0.0); }
    const std::optional<double> &graph(int graph) const { return graphs[graph - 1]; }
    void setGraph(int graph, std::optional<double> v) { graphs[graph - 1] = v; }
    int classOrZero() const { return dangerClass.value_or(0); }

    bool operator==(const WasteRow &) const = default;
};

// Rounds x * 10^decimals to the nearest integer, ties to the even one, and scales back; the whole computation is
// carried in extended precision and only the result becomes a double.
double roundDecimals(long double x, int decimals);
inline double round3(long double x) { return roundDecimals(x, 3); }

// Balance of a row: annual graphs 7, 12 and 15 each rounded to 3 decimals (15 from the rounded 7); quarterly graphs
// 7 and 12 exact and 15 rounded to 10 decimals. Sums run left to right in extended precision.
void recalc(WasteRow &row, WasteTable table);

// Whether graphs 7, 12 and 15 already hold what recalc would give.
bool isBalanced(const WasteRow &row, WasteTable table);

// What posting an annual row does before the write, except drawing the id: fills organization and year when
// empty, class 0 when empty, brings each entered quantity to its 3-decimal text form (NULL becomes 0), then recalc.
void applyAnnualPostRules(WasteRow &row, int currentOrgId, int currentYearId);

// The quarterly counterpart: entered quantities stay as they are (NULL included); recalc unless `loading` (bulk
// import recalculates afterwards).
void applyQuarterlyPostRules(WasteRow &row, bool loading);
