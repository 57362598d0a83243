#pragma once

#include "QuarterRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

class QIODevice;

// Reading the files of a quarterly report: no database, no windows. Files are read as streams, a record at a
// time, so memory does not grow with the file. Failures throw ImportError naming the file, with line and column
// for XML.
namespace QuarterFiles {

inline QString tableListName() { return QStringLiteral("TableList.inf"); }
inline QString wasteFactName() { return QStringLiteral("waste_fact.xml"); }
inline QString klotxName() { return QStringLiteral("klotx.xml"); }

// Absolute limits. A real quarterly report is a few megabytes; these are far above it and far below what would
// hurt the machine.
inline constexpr qint64 maxFileBytes = qint64(256) * 1024 * 1024; // one file or archive member, uncompressed
inline constexpr int maxRecords = 1'000'000;                      // ROW elements in one file
inline constexpr int maxObjects = 5000; // objects of negative impact (different IDP) of one quarter
inline constexpr qint64 maxTableListBytes = 1024 * 1024;
// An archive file (*.kvn) holding the three files.
inline constexpr qint64 maxArchiveBytes = qint64(1024) * 1024 * 1024;
// Characters of one element or one run of text; a ROW is well under a kilobyte. The bound also keeps the XML
// reader's check of repeated attribute names, quadratic in their number, cheap.
inline constexpr qint64 maxElementChars = 64 * 1024;
// Elements open inside each other; the files nest two or three deep.
inline constexpr int maxDepth = 256;

// Refuses a file whose size (as the folder or the archive states it) is above maxFileBytes.
void checkFileSize(qint64 size, const QString &fileName);

// The two keys of TableList.inf that matter; a missing key gives an empty text.
struct TableList
{
    QString version;
    QString year;
};

// Keys match without case and must stand alone before the first "="; the value is the rest of the line.
// A byte-order mark at the start is not part of the first key.
TableList parseTableList(const QString &text);
// TableList.inf from a device: Windows-1251, or UTF-8 when it starts with the UTF-8 byte-order mark.
TableList readTableList(QIODevice &device, const QString &fileName);

// "YEAR_" as a whole number written back as decimal text ("02016" gives "2016").
QString yearText(const TableList &list);

// How bytes are decoded when a file names no encoding: a byte-order mark wins, then the encoding its XML
// declaration names, else this.
enum class Undeclared { Utf8, Ansi };

// The ROW elements of one XML file, at any depth, in document order, read from `device` as they are needed.
// Bytes are decoded here (the XML reader cannot decode Windows-1251 itself) and the reader is fed text.
class RecordReader
{
public:
    RecordReader(QIODevice &device, QString fileName, Undeclared undeclared);
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    // Moves to the next record; false at the end of the document.
    bool next();
    const QuarterRecord &record() const { return m_record; }
    const QString &fileName() const { return m_fileName; }
    // The encoding the bytes were decoded with.
    const QByteArray &encoding() const { return m_encoding; }

private:
    bool feed();
    [[noreturn]] void fail(const QString &what) const;

    QIODevice &m_device;
    QString m_fileName;
    Undeclared m_undeclared;
    QByteArray m_encoding;
    QStringDecoder m_decoder;
    bool m_checkBytes = true;
    bool m_ansi = false; // Windows-1251, transcoded by table
    bool m_started = false;
    bool m_atEnd = false;
    qint64 m_bytes = 0;
    qint64 m_charsSinceToken = 0;
    int m_depth = 0;
    QXmlStreamReader m_xml;
    QuarterRecord m_record;
};

// The value of a plain decimal text ("12", "-1,5", "0.125") of at most 15 digits, or nothing for any other text.
// Such a value is an integer below 2^53 divided by a power of ten up to 10^15, both exact in a double, so the one
// division rounds correctly: the result is the double the general conversion (NumberText) gives, found far faster.
std::optional<double> plainDecimal(const QString &text);

// Every record of bytes held in memory (tests and small files).
QList<QuarterRecord> parseRecords(const QByteArray &bytes, const QString &fileName, Undeclared undeclared);

} // namespace QuarterFiles
