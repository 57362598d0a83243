#pragma once

#include <QList>
#include <QString>

#include <optional>

// Version texts such as "6.5.0.10": dot-separated whole numbers, compared number by number, missing trailing
// numbers counting as 0 ("4" equals "4.0", "3.9.3.0" equals "3.9.3").
namespace Version {

// The numbers of a version; nothing for an empty text or one that is not made of dot-separated whole numbers.
std::optional<QList<qint64>> parse(const QString &text);

// <0, 0, >0 like strcmp. Both must parse; an unparsable text orders before every valid one.
int compare(const QString &a, const QString &b);

inline bool isNewer(const QString &candidate, const QString &installed) { return compare(candidate, installed) > 0; }

} // namespace Version
