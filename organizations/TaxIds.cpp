/*
 * Checks an organization's INN and KPP strings. The INN must be 10 or 12 ASCII digits whose last
 * digit, or last two, match weighted check digits. The KPP is judged only by its length against
 * the INN's length. Each check digit is the weighted digit sum taken modulo 11, then modulo 10.
 */
#include "TaxIds.h"

#include <array>

namespace {

// Only '0' to '9' pass, so non-ASCII digits fail; an empty text passes, and the callers' length
// checks exclude it.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Reads only the first N characters, so the caller must ensure the text has at least N characters.
template<size_t N>
int checkDigit(const QString &text, const std::array<int, N> &weights)
{
    int sum = 0;
    for (size_t i = 0; i < N; ++i)
        sum += weights[i] * (text.at(int(i)).unicode() - '0');
    // A remainder of 10 becomes 0: a sum of 120 gives 120 % 11 = 10 and 10 % 10 = 0.
    return sum % 11 % 10;
}

int digitAt(const QString &text, int i)
{
    return text.at(i).unicode() - '0';
}

} // namespace

bool isInnValid(const QString &inn)
{
    if ((inn.size() != 10 && inn.size() != 12) || !allDigits(inn))
        return false;
    if (inn.size() == 10)
        return digitAt(inn, 9) == checkDigit(inn, std::array<int, 9>{2, 4, 10, 3, 5, 9, 4, 6, 8});
    // A 12-digit INN has two check digits: the 11th is computed from the first ten digits and the
    // 12th from the first eleven, with weight 3 put in front of the first weight list.
    return digitAt(inn, 10) == checkDigit(inn, std::array<int, 10>{7, 2, 4, 10, 3, 5, 9, 4, 6, 8})
           && digitAt(inn, 11) == checkDigit(inn, std::array<int, 11>{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
}

bool isKppValid(const QString &kpp, const QString &inn)
{
    if (inn.size() == 10)
        return kpp.size() == 9;
    if (inn.size() == 12)
        return kpp.isEmpty();
    return false;
}
