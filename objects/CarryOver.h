#pragma once

#include <QString>

#include <functional>

class Messenger;
class RecordChooser;
class TDM;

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

// Called after each step with the steps done and the total (two per row: deciding, then writing), so a window
// can show progress. Returning false stops the run ("Отмена", or the program ends): nothing is written.
using Progress = std::function<bool(int done, int total)>;

// Works on the rows shown: one object's rows, or the whole year's with objectId 0. Every filled row is posted with
// the annual before-post rules. The chooser's answers are all collected first; only then are the rows written,
// in one short transaction that waits for nobody: a failure (DbError) or a stop leaves every row as it was.
Result run(TDM &dm, Messenger &messenger, int yearId, int objectId, RecordChooser &chooser, const Progress &progress = {});

// Year record of the organization one year before `yearId`, or 0. When the year was recorded twice, the one with
// the lower id.
int previousYear(TDM &dm, int yearId);

QString noPreviousYearText();
QString question();

} // namespace CarryOver
