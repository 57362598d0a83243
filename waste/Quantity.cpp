#include "Quantity.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Raw = Quantity::Raw;

// Beyond every limit, yet far from overflow when millions of such values are added up.
constexpr Raw Saturated = Raw(100'000'000'000'000'000LL) * Raw(1'000'000'000'000'000LL); // 10^32 (10^22 t)
constexpr Raw LimitRaw = Raw(Quantity::LimitTonnes) * Quantity::scale();

constexpr Raw pow10(int n)
{
    Raw r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Decimal digits of a non-negative integer.
QString digitsOf(Raw value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buf[48];
    int n = 0;
    while (value > 0) {
        buf[n++] = char('0' + int(value % 10));
        value /= 10;
    }
    QString s;
    s.reserve(n);
    while (n > 0)
        s.append(QLatin1Char(buf[--n]));
    return s;
}

// Reads [sign] digits [separator digits] [e [sign] digits] from ASCII and rounds it half to even to 10 decimals.
// `separators` lists the characters taken as the decimal separator.
std::optional<Raw> parseDecimal(const char *p, const char *end, const char *separators)
{
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Significant digits without leading zeros; pointPos counts the digits before the point.
    char digits[64];
    int count = 0;
    bool truncatedNonZero = false; // digits beyond the buffer: only whether one was not 0 matters
    long long pointPos = 0;
    bool anyDigit = false, seenPoint = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (count == 0 && c == '0') {
                if (seenPoint)
                    --pointPos;
                continue;
            }
            if (count < int(sizeof digits))
                digits[count++] = c;
            else if (c != '0')
                truncatedNonZero = true;
            if (!seenPoint)
                ++pointPos;
            continue;
        }
        if (!seenPoint && std::strchr(separators, c) && c != '\0') {
            seenPoint = true;
            continue;
        }
        break;
    }
    if (!anyDigit)
        return std::nullopt;
    if (p != end) {
        if (*p != 'e' && *p != 'E')
            return std::nullopt;
        ++p;
        bool expNegative = false;
        if (p != end && (*p == '+' || *p == '-'))
            expNegative = *p++ == '-';
        if (p == end)
            return std::nullopt;
        long long exponent = 0;
        for (; p != end; ++p) {
            if (*p < '0' || *p > '9')
                return std::nullopt;
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
        }
        pointPos += expNegative ? -exponent : exponent;
    }
    while (count > 0 && digits[count - 1] == '0' && !truncatedNonZero)
        --count;
    if (count == 0)
        return Raw(0);
    // The value is 0.digits * 10^pointPos; scaled by 10^10 its integer part has k digits.
    const long long k = pointPos + Quantity::Decimals;
    if (k > 33)
        return negative ? -Saturated : Saturated;
    Raw whole = 0;
    int roundDigit = 0; // first dropped digit
    bool restNonZero = truncatedNonZero;
    if (k < 0) {
        roundDigit = 0;
        restNonZero = true;
    } else {
        for (long long i = 0; i < k; ++i)
            whole = whole * 10 + (i < count ? digits[i] - '0' : 0);
        if (k < count) {
            roundDigit = digits[k] - '0';
            for (long long i = k + 1; i < count; ++i)
                if (digits[i] != '0')
                    restNonZero = true;
        }
    }
    if (roundDigit > 5 || (roundDigit == 5 && (restNonZero || (whole % 2) != 0)))
        ++whole;
    return negative ? -whole : whole;
}

} // namespace

Quantity Quantity::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Quantity(std::signbit(value) && !std::isnan(value) ? -Saturated : Saturated);
    // Below 2^17 a double lies within 1e-11 of its shortest text, so that text rounds to the same 10 decimals as
    // the double itself unless the double is near a half of the last place: only then are the digits needed.
    // (Also keeps value * 10^10 below 2^51, where the shift below rounds to an integer.)
    if (std::fabs(value) < 131072.0) {
        // value * 10^10 as a rounded product and its exact error (Dekker: 10^10 has 24 significant bits, so each
        // half of the split value times it is exact), the nearest integer by the 1.5 * 2^52 shift. Plain
        // arithmetic, no library call: this runs for every quantity of every row summed.
        constexpr double ten10 = 1e10;
        constexpr double shift = 6755399441055744.0; // 1.5 * 2^52
        const double scaled = value * ten10;
        const double split = 134217729.0 * value; // 2^27 + 1
        const double high = split - (split - value);
        const double low = value - high;
        const double error = (high * ten10 - scaled) + low * ten10;
        const double nearest = (scaled + shift) - shift;
        if (std::fabs((scaled - nearest) + error) < 0.3)
            return Quantity(Raw(static_cast<long long>(nearest)));
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::optional<Raw> raw = parseDecimal(buf, r.ptr, ".");
    return Quantity(raw.value_or(0));
}

std::optional<Quantity> Quantity::fromText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 400)
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(t.size());
    for (QChar c : t) {
        if (c.unicode() >= 128)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    const std::optional<Raw> raw = parseDecimal(ascii.constData(), ascii.constData() + ascii.size(), ".,");
    if (!raw)
        return std::nullopt;
    return Quantity(*raw);
}

double Quantity::toDouble() const
{
    // Division of two exact doubles rounds once: the nearest double to the quotient.
    constexpr Raw exact = Raw(1) << 53;
    const Raw a = m_raw < 0 ? -m_raw : m_raw;
    if (a < exact)
        return double(static_cast<long long>(m_raw)) / 1e10;
    if (m_raw % 10'000'000 == 0 && a / 10'000'000 < exact)
        return double(static_cast<long long>(m_raw / 10'000'000)) / 1e3;
    if (m_raw % scale() == 0 && a / scale() < exact)
        return double(static_cast<long long>(m_raw / scale()));
    const QByteArray s = text().toLatin1();
    double value = 0.0;
    std::from_chars(s.constData(), s.constData() + s.size(), value);
    return value;
}

Quantity Quantity::rounded(int decimals) const
{
    if (decimals >= Decimals)
        return *this;
    // Negative places round to tens, hundreds, ...
    const Raw unit = pow10(Decimals - (decimals < -24 ? -24 : decimals));
    const Raw a = m_raw < 0 ? -m_raw : m_raw;
    Raw q, rem;
    if (a <= Raw(UINT64_MAX) && unit <= Raw(UINT64_MAX)) {
        // Below 1.8e9 t: 64-bit division, several times quicker than the 128-bit one.
        const auto a64 = static_cast<unsigned long long>(a), unit64 = static_cast<unsigned long long>(unit);
        q = Raw(a64 / unit64);
        rem = Raw(a64 % unit64);
    } else {
        q = a / unit;
        rem = a % unit;
    }
    if (2 * rem > unit || (2 * rem == unit && q % 2 != 0))
        ++q;
    return Quantity(m_raw < 0 ? -q * unit : q * unit);
}

bool Quantity::isWithinLimit() const
{
    return m_raw <= LimitRaw && m_raw >= -LimitRaw;
}

QString Quantity::fixedText(int decimals) const
{
    decimals = decimals < 0 ? 0 : (decimals > Decimals ? Decimals : decimals);
    const Raw r = rounded(decimals).raw();
    const Raw a = r < 0 ? -r : r;
    QString s = digitsOf(a / scale());
    if (decimals > 0) {
        QString frac = digitsOf(a % scale()).rightJustified(Decimals, u'0');
        frac.truncate(decimals);
        s += u'.' + frac;
    }
    return r < 0 ? u'-' + s : s;
}

QString Quantity::text() const
{
    QString s = fixedText(Decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString Quantity::limitText()
{
    return QStringLiteral("1 000 000 000 000 т");
}
