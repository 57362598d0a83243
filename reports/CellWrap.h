#pragma once

#include <QString>

// How tall a row must be for a wrapped text, worked out without any font at hand. Character widths are taken
// generously: they cover Arial, which the form asks for, and the wider DejaVu Sans that spreadsheet programs put in
// its place where Arial is missing. A row made this high shows its whole text; at worst it has some room to spare.
namespace CellWrap {

// Points across a column `characters` wide (column widths count digits of the workbook's default font).
double columnPoints(double characters);

// Lines `text` takes when wrapped at blanks inside a cell `widthPoints` wide; a word longer than a line is broken,
// a line break in the text starts a new line. At least 1.
int lineCount(const QString &text, double widthPoints, double fontPoints, bool bold);

// Height in points of a row showing `lines` lines of the font size.
double rowHeight(int lines, double fontPoints);

// The tallest row a workbook can hold.
constexpr double kMaxRowHeight = 409;

} // namespace CellWrap
