#pragma once

#include <QList>
#include <QString>

// The column widths the user gave a grid, kept in settings.ini as "ColumnWidths=226,146,…" under the grid's
// section (2TP_Form, Quarters).
namespace ColumnWidths {

// Pixel widths a grid column may be given from the file; other numbers are typing errors.
constexpr int minimum = 8;
constexpr int maximum = 4000;

// The stored widths over the defaults, position by position; a missing, malformed or out-of-range entry keeps
// its default, so a hand-edited or older file never breaks the grid.
QList<int> load(const QString &iniPath, const QString &section, const QList<int> &defaults);
// False when the file could not be written.
bool save(const QString &iniPath, const QString &section, const QList<int> &widths);

} // namespace ColumnWidths
