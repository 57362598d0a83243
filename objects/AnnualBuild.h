#pragma once

#include <functional>

#include <QString>

class Messenger;
class TDM;

// "Сформировать таблицу": the annual table of a year replaced by the sums of its four quarterly tables, and the
// year's objects replaced by objects made from the objects of negative impact (or one object for the whole
// organization). A row being edited in the quarterly grid must be posted by the caller first.
namespace AnnualBuild {

// How the split question is answered: asked through the messenger, or decided beforehand (command line).
enum class Split { Ask, Yes, No };

enum class Outcome { NoYear, NoQuarterlyRows, Cancelled, Built };

struct Result
{
    Outcome outcome = Outcome::Cancelled;
    bool split = false;
    int objects = 0; // objects of the year afterwards
    int rows = 0;    // annual rows written
};

// Called while the rows are written with the rows done and their total; false stops the build ("Отмена", or the
// program ends) and rolls it back.
using Progress = std::function<bool(int done, int total)>;

// The questions come first; the whole replacement, the recalculation of the new rows included, then runs in one
// transaction: when a statement fails, DbError leaves and the year keeps its previous table and objects; a stop
// gives Cancelled with nothing changed. On success the status text is given to the messenger; the caller then
// shows the annual table for the whole organization.
Result build(TDM &dm, Messenger &messenger, int yearId, Split split = Split::Ask, const Progress &progress = {});

QString noDataText();
QString replaceQuestion();
QString splitQuestion();
QString doneStatus();
// Name of the object that collects the quarterly rows without an object of negative impact.
QString manualInputName();

} // namespace AnnualBuild
