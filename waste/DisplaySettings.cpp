/*
 * Maps each display preference to its ini section and key through one table of member pointers, so
 * load and save walk the same seven entries and cannot disagree. AppliedDisplay::from turns the
 * booleans into what the grids use: footer row counts, frozen column counts and grouping.
 */
#include "DisplaySettings.h"

#include "IniFile.h"
#include "ProgramFiles.h"

#include <QDir>

namespace {

struct Key
{
    const char16_t *section;
    const char16_t *name;
    // Pointer to the bool member this key reads and writes, applied with .* on load and ->* on
    // save.
    bool DisplaySettings::*field;
};

const Key keys[] = {
    {u"Common", u"EnableChangeNotZero", &DisplaySettings::enableChangeNotZero},
    {u"2TP_Form", u"ShowSum", &DisplaySettings::annualShowSum},
    {u"2TP_Form", u"ShowGroup", &DisplaySettings::annualShowGroup},
    {u"2TP_Form", u"LockColumn", &DisplaySettings::annualLockColumn},
    {u"Quarters", u"ShowSum", &DisplaySettings::quarterShowSum},
    {u"Quarters", u"ShowGroup", &DisplaySettings::quarterShowGroup},
    {u"Quarters", u"LockColumn", &DisplaySettings::quarterLockColumn},
};

} // namespace

QString DisplaySettings::filePath(const QString &programFolder)
{
    return QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile());
}

DisplaySettings DisplaySettings::load(const QString &iniPath)
{
    DisplaySettings s;
    const IniFile file(iniPath);
    for (const Key &key : keys) {
        bool ok = false;
        const int number = file.value(key.section, key.name).toInt(&ok);
        // Example: "2" turns the option on, "0" turns it off, and "yes" fails toInt, so the
        // default is kept.
        if (ok)
            s.*key.field = number != 0;
    }
    return s;
}

bool DisplaySettings::save(const QString &iniPath) const
{
    IniFile file(iniPath);
    for (const Key &key : keys)
        file.setValue(key.section, key.name, this->*key.field ? QStringLiteral("1") : QStringLiteral("0"));
    return file.save();
}

AppliedDisplay AppliedDisplay::from(const DisplaySettings &s)
{
    AppliedDisplay a;
    a.enableChangeNotZero = s.enableChangeNotZero;
    // An option that is off becomes zero footer rows or zero frozen columns rather than a separate
    // flag; an option that is on uses the fixed counts.
    a.annualFooterRowCount = s.annualShowSum ? footerRows : 0;
    a.annualGrouping = s.annualShowGroup;
    a.annualFrozenColumns = s.annualLockColumn ? annualLockedColumns : 0;
    a.quarterFooterRowCount = s.quarterShowSum ? footerRows : 0;
    a.quarterGrouping = s.quarterShowGroup;
    a.quarterFrozenColumns = s.quarterLockColumn ? quarterLockedColumns : 0;
    return a;
}
