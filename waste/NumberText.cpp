#include "NumberText.h"

#include "WasteRow.h"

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
    return QString::number(value, 'g', digits).toDouble();
}

} // namespace

std::optional<double> parse(const QString &text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (s.contains(u',') && s.contains(u'.'))
        return std::nullopt;
    s.replace(u',', u'.');
    for (QChar c : s) {
        // Plain digits, one separator, sign and exponent only: QString::toDouble would take "inf" and "nan".
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    }
    bool ok = false;
    const double value = s.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value == 0.0 ? 0.0 : value;
}

Entry checkSetText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {true, 0.0};
    if (const std::optional<double> value = parse(text))
        return {true, *value};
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
    if (!s.contains(u','))
        s.replace(u'.', decimalSeparator);
    const std::optional<double> value = parse(s);
    if (ok)
        *ok = value.has_value();
    if (roundTo3 && value)
        return generalText(round3(*value));
    return s;
}

QString quantityReportText(double value)
{
    return QString::number(round3(value), 'f', 3).replace(u',', u'.') + QStringLiteral("000");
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
    if (value == 0.0)
        return QStringLiteral("0");
    return withComma(QString::number(value, 'g', 15));
}

QString annualCellText(const std::optional<double> &value)
{
    if (!value)
        return {};
    QString s = QString::number(round3(*value), 'f', 3);
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    return withComma(s);
}

QString quarterlyCellText(const std::optional<double> &value)
{
    if (!value)
        return {};
    const double v = significant(*value, 15);
    if (v == 0.0)
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(v))));
    const int decimals = std::clamp(14 - magnitude, 0, 15);
    QString s = stripZeros(QString::number(v, 'f', decimals));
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
    if (!value)
        return QStringLiteral("0,000");
    QString s = QString::number(round3(significant(*value, 10)), 'f', 3);
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    return grouped(s);
}

} // namespace NumberText
