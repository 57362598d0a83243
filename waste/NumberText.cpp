/*
 * Parses and formats the quantity texts of the waste tables. Parsing goes through Quantity, and
 * display uses fixed or general texts whose dot is swapped for a comma. Helpers strip trailing
 * zeros, group thousands with a no-break space and round to significant digits; the annual and
 * quarterly forms differ in decimals and grouping.
 */
#include "NumberText.h"

#include "Quantity.h"
#include "WasteRow.h"

#include <algorithm>

#include <cmath>

namespace NumberText {

namespace {

QString withComma(QString text)
{
    text.replace(u'.', decimalSeparator);
    return text;
}

QString stripZeros(QString text)
{
    // A text without a dot is a whole number, whose trailing zeros count: "100" must stay "100".
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString grouped(const QString &fixed)
{
    // fixed: optional "-", digits, optional ".decimals"
    const bool negative = fixed.startsWith(u'-');
    const QString body = negative ? fixed.mid(1) : fixed;
    const qsizetype dot = body.indexOf(u'.');
    const QString integer = dot < 0 ? body : body.left(dot);
    const QString decimals = dot < 0 ? QString() : body.mid(dot + 1);
    QString out;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A separator goes before a digit when the digits left from it are a multiple of three:
        // "1234567" becomes "1 234 567" with no-break spaces.
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += groupSeparator;
        out += integer.at(i);
    }
    if (!decimals.isEmpty())
        out += decimalSeparator + decimals;
    return negative ? u'-' + out : out;
}

// Nearest double holding at most `digits` significant decimal digits.
double significant(double value, int digits)
{
    // Rounds by a round trip through text: 0.1+0.2 at 15 digits is written as "0.3" and read back
    // as 0.3.
    return QString::number(value, 'g', digits).toDouble();
}

} // namespace

std::optional<double> parse(const QString &text)
{
    const std::optional<Quantity> q = Quantity::fromText(text);
    if (!q)
        return std::nullopt;
    return q->toDouble();
}

Entry checkSetText(const QString &text)
{
    // Blank or whitespace-only text is accepted as 0.
    if (text.trimmed().isEmpty())
        return {true, 0.0};
    if (const std::optional<Quantity> q = Quantity::fromText(text)) {
        if (!q->isWithinLimit())
            return {false, 0.0, true};
        return {true, q->toDouble()};
    }
    return {false, 0.0};
}

QString normalizeNumberText(const QString &text, bool roundTo3, bool *ok)
{
    if (text.isEmpty()) {
        if (ok)
            *ok = true;
        return QStringLiteral("0");
    }
    // The comma is the program's separator; a text without one takes its dots as separators.
    QString s = text;
    // Example: "1.5" becomes "1,5", while a text already holding a comma is left as typed.
    if (!s.contains(u','))
        s.replace(u'.', decimalSeparator);
    const std::optional<Quantity> value = Quantity::fromText(s);
    if (ok)
        *ok = value.has_value();
    if (roundTo3 && value)
        return value->rounded(3).text().replace(u'.', decimalSeparator);
    // Without rounding, or when the text is not a number, the text comes back with only the
    // separator swap.
    return s;
}

QString quantityReportText(double value)
{
    return Quantity::fromDouble(value).fixedText(3) + QStringLiteral("000");
}

QString quantityReportText(const QVariant &value)
{
    return quantityReportText(value.isNull() ? 0.0 : value.toDouble());
}

QString reportNumberText(const QString &text)
{
    QString s = text;
    return s.replace(QChar(u','), QChar(u'.'), Qt::CaseInsensitive);
}

QString generalText(double value)
{
    // Zero is tested first, so -0.0 also prints "0" and never "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    return withComma(QString::number(value, 'g', 15));
}

QString annualCellText(const std::optional<double> &value)
{
    if (!value)
        return {};
    return withComma(Quantity::fromDouble(*value).fixedText(3));
}

QString quarterlyCellText(const std::optional<double> &value)
{
    if (!value)
        return {};
    // Reduces the value to 15 significant digits first, so binary noise such as
    // 0.30000000000000004 prints as 0.3.
    const double v = significant(*value, 15);
    if (v == 0.0)
        return QStringLiteral("0");
    // The decimals fill up to 15 significant digits: 123.45 has magnitude 2, which gives 12
    // decimals, and trailing zeros are then stripped. The clamp keeps the count between 0 and 15.
    const int magnitude = int(std::floor(std::log10(std::fabs(v))));
    const int decimals = std::clamp(14 - magnitude, 0, 15);
    QString s = stripZeros(QString::number(v, 'f', decimals));
    // A tiny negative value rounds to "-0" at the allowed decimals, and that is shown as "0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return withComma(s);
}

QString quarterlyFooterText(const std::optional<double> &value)
{
    return value ? quarterlyCellText(value) : QStringLiteral("0");
}

QString annualFooterText(const std::optional<double> &value)
{
    return value ? annualFooterText(Quantity::fromDouble(*value)) : QStringLiteral("0,000");
}

QString annualFooterText(const Quantity &value)
{
    // At most 10 significant digits: a total of 8 integer digits keeps 2 decimals, one of 12 loses its last two.
    const QString integer = value.rounded(0).fixedText(0);
    // A leading minus sign is not counted as a digit.
    const int integerDigits = int(integer.size()) - (integer.startsWith(u'-') ? 1 : 0);
    const int decimals = integer == QLatin1String("0") ? 3 : std::min(10 - integerDigits, 3);
    // The value is rounded to the allowed decimals but always written with 3, so lost decimals
    // show as zeros: 123456789.5678 prints "123 456 789,600".
    return grouped(value.rounded(decimals).fixedText(3));
}

} // namespace NumberText
