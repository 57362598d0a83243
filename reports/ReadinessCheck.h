#pragma once

class Messenger;
class TDM;

// Whether a report for one object can be produced: the selection, the waste table of the year and the requisites
// of the organization, the year and the object. Only reads; every message and question goes through the Messenger
// in the order the report commands show them.
namespace ReadinessCheck {

enum class Outcome {
    GoOn,      // the report may be written
    Stopped,   // an error message ended the command
    Cancelled  // a question was answered Cancel
};

struct Selection
{
    int yearId = -1;  // -1: no year chosen
    int objectId = 0; // 0: the whole organization
    // Differences with the previous year or the quarterly tables: asked about, or only told (the report commands
    // of the command line, whose exit codes scripts rely on).
    bool askAboutDifferences = true;
};

// Everything before writing the XML file, the object summary included.
Outcome xml(TDM &dm, Messenger &messenger, const Selection &selection);

// The Excel command before its save-options dialog: selection, object, object summary.
Outcome excelPreconditions(TDM &dm, Messenger &messenger, const Selection &selection);
// The Excel command after the save-options dialog: requisites (warnings only), hazard class 0, graphs 3(4) and 15.
Outcome excel(TDM &dm, Messenger &messenger, const Selection &selection);

} // namespace ReadinessCheck
