#pragma once

#include "DbError.h"
#include "Quantity.h"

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

// A value rounded half to even to `decimals` places by its decimal digits (the double read through its shortest
// text), as the nearest double.
double roundDecimals(double x, int decimals);
inline double round3(double x) { return roundDecimals(x, 3); }

// Balance of a row, summed exactly as decimals (Quantity): annual graphs 7, 12 and 15 each rounded half to even to
// 3 decimals (15 from the rounded 7); quarterly graphs 7 and 12 the exact sums and 15 the exact balance at 10
// decimals.
void recalc(WasteRow &row, WasteTable table);

// The first graph (1..15) whose magnitude exceeds the limit of a quantity (10^12 t), or 0 when all are within.
int graphBeyondLimit(const WasteRow &row);
inline bool isWithinQuantityLimit(double value) { return Quantity::fromDouble(value).isWithinLimit(); }
// What the user is told about such a graph.
QString beyondLimitText(int graph);
// The first graph beyond the limit once the row is posted (entered values rounded as the post rounds them, the
// computed graphs recalculated), or 0.
int graphBeyondLimitOnPost(WasteRow row, WasteTable table);

// A row, a sum or an import record beyond the limit: nothing of it is written. Being a DbError, it ends the command
// with its message and the transaction rolls back.
class QuantityLimitError : public DbError
{
public:
    using DbError::DbError;
};
// "Отход «name» (ФККО code)", how the refusals of the build and the carry-over name a waste.
QString wasteLabel(const WasteRow &row);

// Whether graphs 7, 12 and 15 already hold what recalc would give.
bool isBalanced(const WasteRow &row, WasteTable table);

// What posting an annual row does before the write, except drawing the id: fills organization and year when
// empty, class 0 when empty, brings each entered quantity to its 3-decimal text form (NULL becomes 0), then recalc.
void applyAnnualPostRules(WasteRow &row, int currentOrgId, int currentYearId);

// The quarterly counterpart: entered quantities stay as they are (NULL included); recalc unless `loading` (bulk
// import recalculates afterwards).
void applyQuarterlyPostRules(WasteRow &row, bool loading);
