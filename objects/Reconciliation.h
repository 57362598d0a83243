#pragma once

#include "Quantity.h"

#include <QList>
#include <QString>

#include <optional>

class TDM;

// "Сверка": the checks an inspector makes across time. This year's opening stock (graph 1) against the previous
// year's closing stock (graph 15), by code and class; and the annual table against the four quarterly tables it
// is built from, by code, name and class, graph by graph. Both over all objects of the year. Only reads.
namespace Reconciliation {

enum class Kind { Year, Quarters };

struct Difference
{
    Kind kind = Kind::Year;
    QString fkko;
    int dangerClass = 0;
    QString name;
    // Year: 1 (graph 1 of this year against graph 15 of the previous one). Quarters: 2..14; 0 for a key found on
    // one side only with nothing but zeros in it.
    int graph = 0;
    // This year's graph 1, or the annual table's sum; nothing when the key is not there.
    std::optional<Quantity> value;
    // The previous year's graph 15, or the quarterly tables' sum as the annual build rounds it; nothing when the
    // key is not there.
    std::optional<Quantity> other;
    // Rows of this year's annual table with the key, lowest id first.
    QList<int> annualRows;

    Quantity difference() const { return value.value_or(Quantity()) - other.value_or(Quantity()); }
};

struct Result
{
    bool yearSkipped = false;     // the organization has no previous year
    bool quartersSkipped = false; // the year has no quarterly rows: its annual table is kept by hand
    // Year differences first, then the quarters; each by code, class, name and graph.
    QList<Difference> differences;
};

// Opening and closing stocks closer than this count as equal.
inline constexpr Quantity::Raw yearTolerance = Quantity::scale() / 2000; // 0.0005 t

Result run(TDM &dm, int yearId);

// Whether anything differs (the skipped parts do not count).
bool anyDifference(TDM &dm, int yearId);

// "year" or "quarters", as the command line prints it.
QString kindName(Kind kind);
// The caption of the kind in the window.
QString kindCaption(Kind kind);
// The question the report commands ask when something differs.
QString question();
QString noPreviousYearText();
QString noQuarterlyRowsText();

} // namespace Reconciliation
