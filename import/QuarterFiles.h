#pragma once

#include "QuarterRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reading the files of a quarterly report into plain values: no database, no windows.
// Failures throw ImportError naming the file, with line and column for XML.
namespace QuarterFiles {

inline QString tableListName() { return QStringLiteral("TableList.inf"); }
inline QString wasteFactName() { return QStringLiteral("waste_fact.xml"); }
inline QString klotxName() { return QStringLiteral("klotx.xml"); }

// The two keys of TableList.inf that matter; a missing key gives an empty text.
struct TableList
{
    QString version;
    QString year;
};

// Keys match without case and must stand alone before the first "="; the value is the rest of the line.
TableList parseTableList(const QString &text);

// "YEAR_" as a whole number written back as decimal text ("02016" gives "2016").
QString yearText(const TableList &list);

// Bytes of a file in a folder, decoded by the encoding its XML declaration names (UTF-8 without one;
// a byte-order mark wins).
QString decodeXmlFile(const QByteArray &bytes, const QString &fileName);
// Bytes of an archive member: always the ANSI code page, Windows-1251.
QString decodeAnsi(const QByteArray &bytes);

// Every element named "ROW" at any depth, in document order.
QList<QuarterRecord> parseRecords(const QString &text, const QString &fileName);

} // namespace QuarterFiles
