#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Value formats shared by the report writers.
namespace ReportText {

// `text` as it comes back after a trip through the Windows-1251 code page: every character the page lacks
// becomes "?" (a surrogate pair, one character, gives one "?").
QString throughCp1251(const QString &text);

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
QString md5Id(const QString &text);

// The first 8 characters of the organization's OKATO followed by "000".
QString orgOkato(const QString &okato);

// OKVED items: split at commas and blanks, a double-quoted item may hold either; trimmed; empty ones skipped.
QStringList okvedItems(const QString &okved);

// Index + ", " (when not empty), address + ", " (when not empty), street.
QString addressLine(const QString &index, const QString &address, const QString &street);

// Count of burial objects: truncated toward zero.
QString countText(double value);
// Area: exactly 2 decimals, point as separator.
QString areaText(double value);
QString dateText(const QDate &date); // yyyy-mm-dd
QString flagText(bool value);

// The organization size choice as the portal numbers it: 0 stays 0, choices 1..4 become 3..6.
QString scaleText(int choice);

} // namespace ReportText
