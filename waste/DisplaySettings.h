#pragma once

#include <QString>

// The display preferences kept in settings.ini beside the program: the boxes of the settings dialog.
struct DisplaySettings
{
    bool annualShowSum = true;      // [2TP_Form] ShowSum
    bool annualShowGroup = true;    // [2TP_Form] ShowGroup
    bool annualLockColumn = true;   // [2TP_Form] LockColumn
    bool quarterShowSum = true;     // [Quarters] ShowSum
    bool quarterShowGroup = true;   // [Quarters] ShowGroup
    bool quarterLockColumn = true;  // [Quarters] LockColumn
    bool enableChangeNotZero = false; // [Common] EnableChangeNotZero

    // settings.ini in the program folder.
    static QString filePath(const QString &programFolder);
    // Reads the file: a whole number, non-zero meaning on; a missing file, key or a value that is not a whole
    // number keeps the default.
    static DisplaySettings load(const QString &iniPath);
    // Writes all seven keys as "1" or "0", leaving the rest of the file (the last version) alone.
    // False when the file could not be written.
    bool save(const QString &iniPath) const;

    bool operator==(const DisplaySettings &) const = default;
};

// What the grids read after the settings are applied. Before that they show footers, groups and fixed columns.
struct AppliedDisplay
{
    static constexpr int footerRows = 6;
    static constexpr int annualLockedColumns = 7;
    static constexpr int quarterLockedColumns = 8;

    int annualFooterRowCount = footerRows;
    bool annualGrouping = true;
    int annualFrozenColumns = annualLockedColumns;
    int quarterFooterRowCount = footerRows;
    bool quarterGrouping = true;
    int quarterFrozenColumns = quarterLockedColumns;
    bool enableChangeNotZero = false;

    // applySettings: the grids then recompute their footers at once when they are shown.
    static AppliedDisplay from(const DisplaySettings &settings);

    bool operator==(const AppliedDisplay &) const = default;
};
