#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// A quantity of waste in tonnes as an exact decimal: the value rounded half to even to 10 decimal places and held as
// a scaled 128-bit integer. Sums are exact, so they do not depend on the order of addition; rounding to 3 (or any
// other number of) decimals goes half to even by the decimal digits, never by a binary neighbour.
// The database keeps DOUBLE PRECISION: a double becomes a quantity through its shortest text, and a quantity
// becomes the double nearest to it.
class Quantity
{
public:
    using Raw = __int128;
    static constexpr int Decimals = 10;
    // The largest magnitude a typed quantity or a computed graph may have: 10^12 t.
    static constexpr long long LimitTonnes = 1'000'000'000'000LL;

    constexpr Quantity() = default;
    static constexpr Quantity fromRaw(Raw raw) { return Quantity(raw); }
    static constexpr Quantity fromInt(long long tonnes) { return Quantity(Raw(tonnes) * scale()); }
    // The double's shortest text read as a decimal. Infinity and NaN become a quantity far beyond the limit, so
    // whatever uses them is refused rather than carried on.
    static Quantity fromDouble(double value);
    // Decimal text: optional sign, digits with at most one "," or "." and an optional exponent ("1,5", "-.25",
    // "2e3"); blanks at both ends are ignored. Read digit by digit, never through a double; a value too large to
    // hold comes back beyond the limit. Nothing for any other text.
    static std::optional<Quantity> fromText(QStringView text);

    constexpr Raw raw() const { return m_raw; }
    // The double nearest to the value.
    double toDouble() const;

    // Rounded half to even to `decimals` places (10 or more: unchanged; negative: to tens, hundreds, ...).
    Quantity rounded(int decimals) const;
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    // |value| <= 10^12 t.
    bool isWithinLimit() const;

    // Fixed notation with exactly `decimals` places (rounded half to even) and a point; no "-0".
    QString fixedText(int decimals) const;
    // The shortest exact text with a point: no trailing zeros, no exponent ("12.5", "0", "-0.0025").
    QString text() const;

    constexpr Quantity operator-() const { return Quantity(-m_raw); }
    constexpr Quantity operator+(Quantity o) const { return Quantity(m_raw + o.m_raw); }
    constexpr Quantity operator-(Quantity o) const { return Quantity(m_raw - o.m_raw); }
    constexpr Quantity &operator+=(Quantity o) { m_raw += o.m_raw; return *this; }
    constexpr Quantity &operator-=(Quantity o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Quantity &) const = default;

    static constexpr Raw scale() { return Raw(10'000'000'000LL); }
    // The limit as the messages write it.
    static QString limitText();

private:
    constexpr explicit Quantity(Raw raw) : m_raw(raw) {}
    Raw m_raw = 0;
};

// The doubles a row holds, as quantities: NULL counts as 0.
inline Quantity quantityOf(const std::optional<double> &value)
{
    return value ? Quantity::fromDouble(*value) : Quantity();
}
