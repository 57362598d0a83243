#pragma once

#include "WasteRow.h"

#include <QList>
#include <QSet>

#include <optional>

// The carry-over's question for a row with several candidates in the previous year. The window ("Выбор записи")
// and the command line (--choose) implement it.
class RecordChooser
{
public:
    virtual ~RecordChooser() = default;
    // `candidates` in id order; `chosenEarlier` holds the ids chosen before in the same run (drawn grey).
    // Returns the index of the chosen candidate, or nothing for "Пропустить".
    virtual std::optional<int> choose(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier) = 0;
};
