#include "DisplaySettings.h"

#include "ProgramFiles.h"

#include <QDir>
#include <QSettings>

namespace {

struct Key
{
    const char16_t *name;
    bool DisplaySettings::*field;
};

const Key keys[] = {
    {u"Common/EnableChangeNotZero", &DisplaySettings::enableChangeNotZero},
    {u"2TP_Form/ShowSum", &DisplaySettings::annualShowSum},
    {u"2TP_Form/ShowGroup", &DisplaySettings::annualShowGroup},
    {u"2TP_Form/LockColumn", &DisplaySettings::annualLockColumn},
    {u"Quarters/ShowSum", &DisplaySettings::quarterShowSum},
    {u"Quarters/ShowGroup", &DisplaySettings::quarterShowGroup},
    {u"Quarters/LockColumn", &DisplaySettings::quarterLockColumn},
};

} // namespace

QString DisplaySettings::filePath(const QString &programFolder)
{
    return QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile());
}

DisplaySettings DisplaySettings::load(const QString &iniPath)
{
    DisplaySettings s;
    const QSettings file(iniPath, QSettings::IniFormat);
    for (const Key &key : keys) {
        const QVariant value = file.value(QString::fromUtf16(key.name));
        if (value.isNull() || value.userType() != QMetaType::QString)
            continue;
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok)
            s.*key.field = number != 0;
    }
    return s;
}

bool DisplaySettings::save(const QString &iniPath) const
{
    QSettings file(iniPath, QSettings::IniFormat);
    for (const Key &key : keys)
        file.setValue(QString::fromUtf16(key.name), QStringLiteral("%1").arg(this->*key.field ? 1 : 0));
    file.sync();
    return file.status() == QSettings::NoError;
}

AppliedDisplay AppliedDisplay::from(const DisplaySettings &s)
{
    AppliedDisplay a;
    a.enableChangeNotZero = s.enableChangeNotZero;
    a.annualFooterRowCount = s.annualShowSum ? footerRows : 0;
    a.annualGrouping = s.annualShowGroup;
    a.annualFrozenColumns = s.annualLockColumn ? annualLockedColumns : 0;
    a.quarterFooterRowCount = s.quarterShowSum ? footerRows : 0;
    a.quarterGrouping = s.quarterShowGroup;
    a.quarterFrozenColumns = s.quarterLockColumn ? quarterLockedColumns : 0;
    return a;
}
