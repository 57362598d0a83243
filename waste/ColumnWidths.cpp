/*
 * Keeps a grid's column widths as one comma-separated ini value and reads them back over default
 * widths, position by position.
 */
#include "ColumnWidths.h"

#include "IniFile.h"

#include <QStringList>

namespace ColumnWidths {

namespace {
const QString key = QStringLiteral("ColumnWidths");
}

QList<int> load(const QString &iniPath, const QString &section, const QList<int> &defaults)
{
    QList<int> widths = defaults;
    // Extra stored entries are ignored and missing ones keep their defaults: with defaults
    // 226,146,90 and stored "300,x", the result is 300,146,90.
    const QStringList stored = IniFile::read(iniPath, section, key).split(u',');
    for (int c = 0; c < widths.size() && c < stored.size(); ++c) {
        bool ok = false;
        const int width = stored.at(c).trimmed().toInt(&ok);
        if (ok && width >= minimum && width <= maximum)
            widths[c] = width;
    }
    return widths;
}

bool save(const QString &iniPath, const QString &section, const QList<int> &widths)
{
    QStringList texts;
    for (const int width : widths)
        texts << QString::number(width);
    IniFile ini(iniPath);
    ini.setValue(section, key, texts.join(u','));
    return ini.save();
}

} // namespace ColumnWidths
