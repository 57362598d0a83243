#pragma once

#include <QString>

#include <functional>

class Messenger;
class RecordChooser;
class TDM;
struct WasteRow;

// "Остаток с прошлого года": graph 1 of the year's rows filled from graph 15 of the rows of the previous year
// with the same code and class.
namespace CarryOver {

enum class Outcome { NoYear, NoPreviousYear, Cancelled, Done };

struct Result
{
    Outcome outcome = Outcome::Cancelled;
    int filled = 0;  // rows with one candidate
    int chosen = 0;  // rows filled through the chooser
    int skipped = 0; // rows with several candidates left alone
};

// Called after each row with the rows done and the total, so a window can show progress.
using Progress = std::function<void(int done, int total)>;

// Works on the rows shown: one object's rows, or the whole year's with objectId 0. Every filled row is posted with
// the annual before-post rules. The whole run is one transaction: a failure (DbError, QuantityLimitError among
// them) leaves every row as it was.
Result run(TDM &dm, Messenger &messenger, int yearId, int objectId, RecordChooser &chooser, const Progress &progress = {});

// Year record of the organization one year before `yearId`, or 0. When the year was recorded twice, the one with
// the lower id.
int previousYear(TDM &dm, int yearId);

QString noPreviousYearText();
QString question();
// Refusal of a filled row beyond the limit of a quantity (QuantityLimitError): the run rolls back.
QString beyondLimitRefusal(const WasteRow &row, int graph);

} // namespace CarryOver
