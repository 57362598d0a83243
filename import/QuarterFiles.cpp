/*
 * Turns the report's files into data without touching the database. TableList.inf is read whole,
 * up to its limit, and split into key lines. XML files go through RecordReader, which pulls 16 KB
 * pieces from the device only when the XML reader runs out, decodes them to text, hands them on
 * and stops at each ROW start element. The encoding is fixed on the first piece: a byte-order mark
 * first, then the XML declaration, then the caller's default. Each limit is enforced by throwing
 * ImportError, and plainDecimal is the fast number path tried before the general conversion.
 */
#include "QuarterFiles.h"

#include "ImportError.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>

#include <array>
#include <cstring>

namespace QuarterFiles {

namespace {

// Bytes asked of the device per feed; on the Windows-1251 path the output buffer is three times
// the bytes actually read.
constexpr qint64 chunkBytes = 16 * 1024;

QString megabytes(qint64 bytes)
{
    // One decimal place, so 314572800 bytes give "300.0".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// The encoding named by an XML declaration at the start of `bytes`, or empty.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    // Only a declaration at the very first byte counts.
    if (!bytes.startsWith("<?xml"))
        return QByteArray();
    const qsizetype end = bytes.indexOf("?>");
    // Without a closing "?>" only the first 200 bytes are searched, so an "encoding=" far into the
    // data is not taken.
    const QByteArray declaration = bytes.left(end < 0 ? 200 : end);
    static const QRegularExpression pattern(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Latin-1 maps every byte to one character, so the search cannot fail on bytes that are not
    // valid text; the pattern limits the captured name to ASCII.
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(declaration));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// Windows-1251 bytes as UTF-8, byte by byte: cheaper than decoding to text and encoding it again for the reader.
const std::array<QByteArray, 256> &ansiToUtf8()
{
    // Built once, on first use, by decoding each of the 256 byte values alone and re-encoding it,
    // so a byte below 0x80 gives itself and any other gives the character Windows-1251 assigns it.
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b)
            t[b] = QStringDecoder("windows-1251").decode(QByteArray(1, char(b))).operator QString().toUtf8();
        return t;
    }();
    return table;
}

} // namespace

void checkFileSize(qint64 size, const QString &fileName)
{
    // A size equal to the limit still passes; 300 MB is refused with "300.0" and a limit of 256.
    if (size > maxFileBytes)
        throw ImportError(QStringLiteral("Файл слишком велик: %1 МБ, допускается не более %2 МБ.")
                              .arg(megabytes(size), QString::number(maxFileBytes / (1024 * 1024))),
                          fileName);
}

TableList parseTableList(const QString &text)
{
    TableList list;
    // Only the first occurrence of each key counts; later lines with the same key are ignored.
    bool haveVersion = false, haveYear = false;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // An editor that saves the file as UTF-8 puts a byte-order mark before the first key.
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    for (const QString &line : body.split(breaks)) {
        // Lines without "=" are skipped. The key is everything before the first "=", so " Version"
        // does not match, while the value may itself contain "=".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        if (!haveVersion && key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            list.version = line.mid(eq + 1);
            haveVersion = true;
        } else if (!haveYear && key.compare(QLatin1String("YEAR_"), Qt::CaseInsensitive) == 0) {
            list.year = line.mid(eq + 1);
            haveYear = true;
        }
    }
    return list;
}

TableList readTableList(QIODevice &device, const QString &fileName)
{
    QByteArray bytes;
    for (;;) {
        // A fresh piece each time; read may return fewer bytes than asked, and only those are
        // kept.
        QByteArray piece(16 * 1024, Qt::Uninitialized);
        const qint64 got = device.read(piece.data(), piece.size());
        if (got < 0)
            throw ImportError(QStringLiteral("Файл поврежден."), fileName);
        // The total is tested before appending, so the bytes gathered exceed the limit by at most
        // one piece before the refusal below; a file exactly at the limit passes.
        if (got == 0 || bytes.size() > maxTableListBytes)
            break;
        bytes += piece.left(got);
    }
    if (bytes.size() > maxTableListBytes)
        throw ImportError(QStringLiteral("Файл слишком велик: допускается не более %1 КБ.").arg(maxTableListBytes / 1024), fileName);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return parseTableList(QStringDecoder(QStringDecoder::Utf8).decode(bytes));
    // Without the UTF-8 byte-order mark every byte is taken as Windows-1251, which decodes any
    // byte, so this never fails on content.
    return parseTableList(QStringDecoder("windows-1251").decode(bytes));
}

QString yearText(const TableList &list)
{
    bool ok = false;
    // Spaces around the number are allowed and leading zeros vanish in the round trip: " 2016 "
    // gives "2016", "2016a" refuses the file.
    const int year = list.year.trimmed().toInt(&ok);
    if (!ok)
        throw ImportError(QStringLiteral("Год отчета (YEAR_) \"%1\" не является целым числом.").arg(list.year.left(100)), tableListName());
    return QString::number(year);
}

RecordReader::RecordReader(QIODevice &device, QString fileName, Undeclared undeclared)
    : m_device(device), m_fileName(std::move(fileName)), m_undeclared(undeclared)
{
}

void RecordReader::fail(const QString &what) const
{
    // The position is where the XML reader stopped, which is the place the caller's check failed.
    throw ImportError(what, m_fileName, m_xml.lineNumber(), m_xml.columnNumber());
}

// Reads one piece of bytes and hands its text to the XML reader; false when the device has nothing more.
bool RecordReader::feed()
{
    QByteArray bytes(chunkBytes, Qt::Uninitialized);
    const qint64 got = m_device.read(bytes.data(), chunkBytes);
    if (got < 0)
        throw ImportError(QStringLiteral("Файл поврежден."), m_fileName);
    bytes.truncate(got);
    // An empty read means the input is over. Whatever the decoder still yields is passed on, and a
    // decoding error at this point ends the import when bytes are checked.
    if (bytes.isEmpty()) {
        // A file with no bytes at all leaves the decoder invalid, so nothing is flushed and next()
        // then reports a document that is not proper XML.
        if (!m_started)
            m_started = true;
        if (m_decoder.isValid()) {
            // Bytes of an incomplete character at the very end.
            const QString rest = m_decoder.decode(QByteArrayView());
            if (m_checkBytes && m_decoder.hasError())
                fail(QStringLiteral("Файл содержит байты, недопустимые в кодировке %1.").arg(QString::fromLatin1(m_encoding)));
            if (!rest.isEmpty())
                m_xml.addData(rest);
        }
        return false;
    }
    // The count covers the whole stream, so data running past its stated size is still stopped at
    // maxFileBytes.
    m_bytes += bytes.size();
    if (m_bytes > maxFileBytes)
        throw ImportError(QStringLiteral("Файл слишком велик: допускается не более %1 МБ.").arg(maxFileBytes / (1024 * 1024)), m_fileName);
    if (!m_started) {
        m_started = true;
        // Only the first piece decides the encoding. A byte-order mark wins over any declaration,
        // and on that path bytes are always checked and the table is not used.
        if (const auto bom = QStringConverter::encodingForData(bytes)) {
            m_decoder = QStringDecoder(*bom);
            m_encoding = QStringConverter::nameForEncoding(*bom);
        } else {
            m_encoding = declaredEncoding(bytes);
            const bool declared = !m_encoding.isEmpty();
            // With neither mark nor declaration the caller's default applies: UTF-8, or
            // Windows-1251 for Undeclared::Ansi.
            if (!declared)
                m_encoding = m_undeclared == Undeclared::Utf8 ? QByteArray("UTF-8") : QByteArray("windows-1251");
            m_decoder = QStringDecoder(m_encoding.constData());
            // A name the converter does not know refuses the file before any text is parsed.
            if (!m_decoder.isValid())
                throw ImportError(QStringLiteral("Неизвестная кодировка \"%1\" в заголовке XML.").arg(QString::fromLatin1(m_encoding)),
                                  m_fileName);
            // Undeclared ANSI bytes are taken as they come, as they always were.
            m_checkBytes = declared || m_undeclared == Undeclared::Utf8;
            // Windows-1251, declared in any letter case or taken by default, goes through the
            // table below instead of the decoder.
            m_ansi = m_encoding.compare("windows-1251", Qt::CaseInsensitive) == 0;
        }
        // From here on the reader takes UTF-8 whatever the declaration says; text locks it so.
        m_xml.addData(QString());
    }
    // On this path the decoder is not used and no byte is refused, since every byte value has a
    // table entry.
    if (m_ansi) {
        // Every byte is one character.
        m_charsSinceToken += bytes.size();
        if (m_charsSinceToken > maxElementChars)
            fail(QStringLiteral("Слишком длинный элемент или текст: более %1 символов подряд.").arg(maxElementChars));
        const auto &table = ansiToUtf8();
        // Three output bytes per input byte is enough, because no Windows-1251 character needs
        // more than three in UTF-8; the buffer is cut to the bytes written.
        QByteArray utf8(bytes.size() * 3, Qt::Uninitialized);
        char *to = utf8.data();
        for (const char c : std::as_const(bytes)) {
            if (uchar(c) < 0x80) {
                *to++ = c;
            } else {
                const QByteArray &t = table[uchar(c)];
                std::memcpy(to, t.constData(), size_t(t.size()));
                to += t.size();
            }
        }
        utf8.truncate(to - utf8.constData());
        m_xml.addData(utf8);
        return true;
    }
    // The decoder keeps state between calls, so a character split across two pieces is completed
    // by the next one.
    const QString text = m_decoder.decode(bytes);
    if (m_checkBytes && m_decoder.hasError())
        fail(QStringLiteral("Файл содержит байты, недопустимые в кодировке %1.").arg(QString::fromLatin1(m_encoding)));
    // The count grows with each piece and is reset in next() whenever a token arrives, so it
    // measures text fed since the last token; 70000 characters of one attribute value with no
    // token in between are refused.
    m_charsSinceToken += text.size();
    if (m_charsSinceToken > maxElementChars)
        fail(QStringLiteral("Слишком длинный элемент или текст: более %1 символов подряд.").arg(maxElementChars));
    m_xml.addData(text);
    return true;
}

bool RecordReader::next()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // Running out of data is not an error while the device has more: one more piece is fed
            // and reading resumes. Once feed reports the end, m_atEnd stops this, so a truncated
            // document fails below instead of looping.
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_atEnd) {
                if (!feed())
                    m_atEnd = true;
                continue;
            }
            fail(QStringLiteral("Файл не является правильным XML-документом (%1).").arg(m_xml.errorString()));
        }
        m_charsSinceToken = 0;
        if (token == QXmlStreamReader::EndDocument)
            return false;
        // Depth follows start and end tags; an end tag lowers it here before the start-element
        // test skips it.
        if (token == QXmlStreamReader::EndElement)
            --m_depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Every element counts toward depth, not only ROW, so the 257th nested element is refused.
        if (++m_depth > maxDepth)
            fail(QStringLiteral("Элементы вложены глубже %1 уровней.").arg(maxDepth));
        // ROW is matched by name at any depth; other elements only pass through.
        if (m_xml.name() != QLatin1String("ROW"))
            continue;
        // The limit is tested before the count grows, so once maxRecords ROWs are counted the next
        // one is refused.
        if (m_record.number >= maxRecords)
            throw ImportError(QStringLiteral("В файле более %1 записей ROW.").arg(maxRecords), m_fileName);
        ++m_record.number;
        m_record.line = m_xml.lineNumber();
        m_record.column = m_xml.columnNumber();
        // The record is overwritten by the next call; callers that keep records take a copy, as
        // parseRecords does.
        m_record.attributes = m_xml.attributes();
        return true;
    }
}

std::optional<double> plainDecimal(const QString &text)
{
    const QChar *p = text.constData(), *end = p + text.size();
    // Only a leading minus is allowed; a plus sign, spaces or an exponent send the text to the
    // general conversion.
    const bool negative = p < end && *p == u'-';
    if (negative)
        ++p;
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool separator = false, digitBefore = false;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c - u'0');
            // More than 15 digits could exceed what a double holds exactly, so the fast path gives
            // up; leading zeros count too.
            if (++digits > 15)
                return std::nullopt;
            if (separator)
                ++decimals;
            else
                digitBefore = true;
        } else if ((c == u'.' || c == u',') && !separator && digitBefore) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // A text with no digits, a lone "-", or one ending in its separator such as "12." is not
    // plain.
    if (!digitBefore || (separator && decimals == 0))
        return std::nullopt;
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For "-1,5" the mantissa is 15 and decimals is 1, so 15 / 10 = 1.5, negated below to -1.5.
    const double value = double(mantissa) / powers[decimals];
    // A zero result is returned as positive zero, so "-0" and "-0,00" give 0.0.
    return value == 0.0 ? 0.0 : (negative ? -value : value);
}

QList<QuarterRecord> parseRecords(const QByteArray &bytes, const QString &fileName, Undeclared undeclared)
{
    // QBuffer needs an array it can point to without const, so the bytes are copied; the reader
    // then decodes them exactly as it would a file.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, fileName, undeclared);
    QList<QuarterRecord> records;
    while (reader.next())
        records.append(reader.record());
    return records;
}

} // namespace QuarterFiles
