#pragma once

#include "ReportData.h"

#include <QByteArray>
#include <QDateTime>

// The report file for the authority's portal: the document DATA_PACKET_NI of one object.
namespace XmlReport {

// The document in UTF-8 without the byte order mark: declaration, then one element per line, two blanks per
// nesting level. `data.object` must be present. `stamp` is the moment of the run (local time).
QByteArray document(const ReportData &data, const ReportOffice &office, const QDateTime &stamp);

// What the file holds: the byte order mark EF BB BF, then the document.
QByteArray fileContent(const ReportData &data, const ReportOffice &office, const QDateTime &stamp);

} // namespace XmlReport
