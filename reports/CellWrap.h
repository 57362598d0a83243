#pragma once

#include <QString>

// How tall a row must be for a wrapped text, worked out without any font at hand (the command line has none).
// Character widths are Arial's, which the form asks for, rounded up; so a row made this high shows its whole text
// in Excel and LibreOffice alike, at worst with some room to spare.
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
