#pragma once

#include "WasteRow.h"

#include <QVariant>

#include <optional>

// Columns of a waste row that carry rules besides the graphs (1..15).
namespace WasteColumn {
inline constexpr int Name = -3;
inline constexpr int Fkko = -2;
inline constexpr int DangerClass = -1;
} // namespace WasteColumn

// Rules of the waste grids that do not depend on the grid in use.
namespace WasteRules {

// Backgrounds (0xRRGGBB) of painted cells.
inline constexpr unsigned wholeOrganizationBackground = 0xCCE0F7;
inline constexpr unsigned invalidBackground = 0xFF8080;
inline constexpr unsigned invalidCurrentRowBackground = 0xFF9999;

// Whether a cell shows an invalid value: class 0 or none; graph 4 above graph 3; graph 7, 12 or 15 below 0. The
// annual table compares its quantities rounded half to even to 3 decimals, as it shows and stores them, the
// quarterly table exactly; graph 4 against a NULL (or a NULL graph 4) is no finding, a NULL total counts as 0.
bool isInvalidCell(const WasteRow &row, int column, WasteTable table = WasteTable::Annual);

// An annual row that the reports refuse: its graph 4 or graph 15 cell is red (the same rule, so the red cells and
// the report check always agree).
bool breaksGraph3Or15(const WasteRow &row);

// Background of a cell, or nothing when it is drawn normally. `wholeOrganization` is only ever true for the
// annual grid; the current-row shade applies to a red cell of the current row that is not itself the focused cell
// while the grid has the input focus.
std::optional<unsigned> cellBackground(const WasteRow &row, int column, bool wholeOrganization, bool inCurrentRow,
                                       bool isFocusedCell, bool gridHasFocus, WasteTable table = WasteTable::Annual);

// Whether the grid allows editing while `column` is selected: always, except on the class cell, which follows the
// code: no code at all - no; an empty code - yes; otherwise only a code ending in "0". Both grids, whatever the
// view (the view decides separately whether the grid is editable at all).
bool updateDangerClassEditing(int column, const WasteRow &row);

// Choices of the class cell.
inline QList<int> dangerClassChoices() { return {0, 1, 2, 3, 4, 5}; }

// The class that a catalogue code gives: its last character. An empty code gives no class (0 on the post);
// a last character that is not a digit cannot be a class (ok false).
struct CodeClass
{
    bool ok = true;
    std::optional<int> dangerClass;
};
CodeClass classFromCode(const QString &code);

// Class of an entry of the organization's own list may be changed: always without base code, with the setting
// EnableChangeNotZero on, or when the base code ends in "0".
bool ownClassEditable(const QString &baseCode, bool enableChangeNotZero);

// The burial-object figures of a year: "Не отвечающих нормативам:" is drawn as invalid when it exceeds the number of
// objects. NULL counts as 0.
bool isBurialNotStandardInvalid(const QVariant &numberOfObjects, const QVariant &notStandard);

} // namespace WasteRules
