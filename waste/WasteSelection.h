#pragma once

// The part of the current selection the waste tables work on. Passed in by the caller (main window, command line,
// tests); the tables keep no selection of their own.
struct WasteSelection
{
    int orgId = -1;   // -1: none
    int yearId = -1;  // -1: none
    int objectId = 0; // 0: the whole-organization view «по организации»
    int quarter = 1;  // 1..4

    bool hasYear() const { return yearId > 0; }
    bool isWholeOrganization() const { return objectId == 0; }
};
