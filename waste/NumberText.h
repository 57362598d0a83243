#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class Quantity;

// Number texts of the waste tables. The program writes numbers the Russian way whatever the machine's locale:
// decimal comma, groups of thousands split by a no-break space (U+00A0) in displayed totals.
namespace NumberText {

inline constexpr QChar decimalSeparator = u',';
inline constexpr QChar groupSeparator = QChar(0x00A0);

// What typing `text` into a quantity cell does. Empty text gives 0; "," or "." is the decimal separator (only one
// of them, at most once); an exponent is allowed; grouping, blanks inside and anything else are refused, and a
// refused text leaves the cell as it was.
struct Entry
{
    bool accepted = false;
    double value = 0.0;
    // A number beyond the limit of a quantity (10^12 t): refused, and the user is told.
    bool overLimit = false;
};
Entry checkSetText(const QString &text);

// A typed or imported number: "," or "." as decimal separator, surrounding blanks ignored, read by its digits and
// rounded half to even to 10 decimals (Quantity); nothing for a text that is not a number (including one holding
// both separators). -0 reads as 0. A huge number comes back beyond the limit, never infinite.
std::optional<double> parse(const QString &text);

// Canonical text of a quantity in the program's format: empty gives "0"; "," taken as the decimal separator, or
// "." when the text holds no comma; with roundTo3 the number is rounded to 3 decimals (ties to even) and written
// back in its shortest general form. A text that is not a number comes back as given with *ok false.
QString normalizeNumberText(const QString &text, bool roundTo3, bool *ok = nullptr);

// A quantity for the report file: rounded to 3 decimals (ties to even), fixed with 3 decimals and a point, then
// "000" appended: 12.5 -> "12.500000", 0 -> "0.000000". NULL counts as 0.
QString quantityReportText(double value);
QString quantityReportText(const QVariant &value);
// Every "," of a text replaced by ".", for the report's other numbers.
QString reportNumberText(const QString &text);

// Shortest general text of a double in the program's format (up to 15 significant digits, comma), as a number
// field shows it when converted to text.
QString generalText(double value);
// Annual cell: mask "0.000".
QString annualCellText(const std::optional<double> &value);
// Quarterly cell and footer: mask "0.###############" (no exponent, up to 15 significant digits).
QString quarterlyCellText(const std::optional<double> &value);
// Quarterly footer: as the cell, an empty sum (no rows) shows "0".
QString quarterlyFooterText(const std::optional<double> &value);
// Annual footer: at most 10 significant digits, exactly 3 decimals, grouped thousands; NULL (no rows) is "0,000".
QString annualFooterText(const std::optional<double> &value);
QString annualFooterText(const Quantity &value);

} // namespace NumberText
