/*
 * Parses version texts into lists of numbers and compares them, padding the shorter list with
 * zeros: "4" against "4.0.1" matches 4 = 4 and 0 = 0, then 0 < 1 gives -1.
 */
#include "Version.h"

namespace Version {

std::optional<QList<qint64>> parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        // At most 18 digits, so toLongLong cannot overflow a qint64, whose limit has 19 digits;
        // the empty check rejects "1..2" and "1.".
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        numbers << part.toLongLong();
    }
    return numbers;
}

int compare(const QString &a, const QString &b)
{
    const auto va = parse(a);
    const auto vb = parse(b);
    // One invalid side gives 1 - 0 or 0 - 1; two invalid texts give 0 and count as equal.
    if (!va || !vb)
        return int(va.has_value()) - int(vb.has_value());
    const qsizetype n = std::max(va->size(), vb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < va->size() ? va->at(i) : 0;
        const qint64 y = i < vb->size() ? vb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace Version
