/*
 * Converts the archive's fixed-layout records to and from bytes and supplies the text encoding,
 * checksum and zlib helpers that TZLBArchive builds on. Integers are 32-bit little-endian at fixed
 * offsets, and names are length-prefixed code-page bytes in 256-byte fields. deflateBytes builds a
 * whole zlib stream in memory, and inflateFrom streams an exact count of inflated bytes to a sink.
 * Both work in pieces of pieceSize bytes.
 */
#include "ZLBFormat.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace ZLBFormat {

namespace {

// Produces a 256-byte field: one length byte, at most 255 text bytes, then zeros. "ab" gives 2,
// 'a', 'b' and 253 zeros.
QByteArray lengthPrefixed(const QByteArray &text)
{
    QByteArray field(256, '\0');
    const int n = int(std::min<qsizetype>(text.size(), 255));
    field[0] = char(n);
    std::memcpy(field.data() + 1, text.constData(), size_t(n));
    return field;
}

// The length byte cannot exceed 255, so the read never goes past the 256-byte field. Bytes after
// the stated length are ignored.
QByteArray fromLengthPrefixed(const char *field)
{
    const int n = quint8(field[0]);
    return QByteArray(field + 1, n);
}

void putInt(QByteArray &out, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, out.data() + offset);
}

quint32 getInt(const char *bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes + offset);
}

} // namespace

QString TZLBFileRec::nameText() const { return fromAnsi(name); }
QString TZLBFileRec::pathText() const { return fromAnsi(path); }

QByteArray TZLBFileRec::toBytes() const
{
    QByteArray out(recordSize, '\0');
    std::memcpy(out.data(), lengthPrefixed(name).constData(), 256);
    // An empty path leaves its field all zeros, which reads back as length 0, the same as
    // lengthPrefixed would give. Bytes 530 and 531 also stay zero.
    if (!path.isEmpty())
        std::memcpy(out.data() + 256, lengthPrefixed(path).constData(), 256);
    putInt(out, 512, quint32(osize));
    putInt(out, 516, quint32(csize));
    putInt(out, 520, quint32(start));
    putInt(out, 524, crc);
    out[528] = char(status);
    out[529] = char(compressionLevel);
    return out;
}

// `bytes` must point at a full record of recordSize bytes. Sizes and offsets are reinterpreted as
// signed, so callers check them for negative values.
TZLBFileRec TZLBFileRec::fromBytes(const char *bytes)
{
    TZLBFileRec r;
    r.name = fromLengthPrefixed(bytes);
    r.path = fromLengthPrefixed(bytes + 256);
    r.osize = qint32(getInt(bytes, 512));
    r.csize = qint32(getInt(bytes, 516));
    r.start = qint32(getInt(bytes, 520));
    r.crc = getInt(bytes, 524);
    r.status = quint8(bytes[528]);
    r.compressionLevel = quint8(bytes[529]);
    return r;
}

QByteArray TZLBArchiveRec::toBytes() const
{
    QByteArray out(trailerSize, '\0');
    putInt(out, 0, crc);
    putInt(out, 4, quint32(fileCount));
    putInt(out, 8, quint32(version));
    putInt(out, 12, quint32(registrySize));
    putInt(out, 16, quint32(archiveSize));
    out[20] = char(compressedRegistry);
    return out;
}

// `bytes` must hold at least 21 bytes, the last field being the one-byte registry flag at offset
// 20.
TZLBArchiveRec TZLBArchiveRec::fromBytes(const char *bytes)
{
    TZLBArchiveRec r;
    r.crc = getInt(bytes, 0);
    r.fileCount = qint32(getInt(bytes, 4));
    r.version = qint32(getInt(bytes, 8));
    r.registrySize = qint32(getInt(bytes, 12));
    r.archiveSize = qint32(getInt(bytes, 16));
    r.compressedRegistry = quint8(bytes[20]);
    return r;
}

QByteArray toAnsi(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray out;
    out.reserve(text.size());
    // Encoded one character at a time so that a character outside the code page turns into "?", not 0x1A.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is encoded together so that a character outside the Basic Multilingual
        // Plane reaches the encoder whole. A lone high surrogate at the end is encoded alone.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, n);
        const QByteArray bytes = encoder.encode(ch);
        if (bytes == "\x1a" && ch != u"\x1a")
            out += '?';
        else
            out += bytes;
        // Together with the loop's ++i, this steps past the low surrogate of a pair.
        i += n - 1;
    }
    return out;
}

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// Continues a running CRC. Feeding consecutive pieces with the previous result as `crc` gives the
// CRC of their concatenation, which extract and deviceCrc32 rely on.
quint32 crc32(const QByteArray &data, quint32 crc)
{
    return quint32(::crc32(uLong(crc), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

bool deviceCrc32(QIODevice &device, qint64 skip, quint32 &crc)
{
    // Hashes from the device's start up to size - skip, then restores the original position
    // whatever happens. A false result means a seek or read failed before the end.
    const qint64 saved = device.pos();
    const qint64 end = device.size() - skip;
    crc = 0;
    bool ok = device.seek(0);
    qint64 done = 0;
    while (ok && done < end) {
        const QByteArray piece = device.read(std::min<qint64>(10240, end - done));
        if (piece.isEmpty())
            ok = false;
        crc = crc32(piece, crc);
        done += piece.size();
    }
    device.seek(saved);
    return ok;
}

QByteArray deflateBytes(const QByteArray &data, int level, const std::function<void(qint64)> &progress)
{
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    char buffer[pieceSize];
    qint64 position = 0;
    int rc = Z_OK;
    // Each pass feeds up to pieceSize input bytes, with Z_FINISH on the last, and drains the
    // output buffer for as long as deflate fills it completely. An empty input still makes one
    // Z_FINISH pass and yields a valid empty stream.
    do {
        const qint64 n = std::min<qint64>(pieceSize, data.size() - position);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + position));
        zs.avail_in = uInt(n);
        position += n;
        const int flush = position >= data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
        if (progress)
            progress(position);
    } while (rc != Z_STREAM_END && rc >= 0);
    deflateEnd(&zs);
    // Any failure returns an empty array, which callers take as "not compressed".
    return rc == Z_STREAM_END ? out : QByteArray();
}

bool inflateFrom(QIODevice &device, qint64 available, qint64 wanted, const std::function<void(const QByteArray &)> &sink)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        return false;
    QByteArray input;
    char buffer[pieceSize];
    qint64 produced = 0;
    bool ok = true;
    bool ended = false;
    // Each round's room is cut to the bytes still wanted, so more than `wanted` bytes are never
    // produced. Compressed data past that point is left unread.
    while (ok && produced < wanted) {
        if (zs.avail_in == 0) {
            // With no input left, or with the stream already ended while bytes are still wanted,
            // the data is short.
            if (available <= 0 || ended) {
                ok = false;
                break;
            }
            input = device.read(std::min<qint64>(pieceSize, available));
            if (input.isEmpty()) {
                ok = false;
                break;
            }
            available -= input.size();
            zs.next_in = reinterpret_cast<Bytef *>(input.data());
            zs.avail_in = uInt(input.size());
        }
        const qint64 room = std::min<qint64>(pieceSize, wanted - produced);
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = uInt(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const qint64 got = room - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && got > 0)) {
            ok = false;
            break;
        }
        if (got > 0) {
            produced += got;
            sink(QByteArray(buffer, qsizetype(got)));
        }
        // A stream that ends before `wanted` bytes makes the call fail.
        if (rc == Z_STREAM_END) {
            ended = true;
            if (produced < wanted)
                ok = false;
        }
    }
    inflateEnd(&zs);
    return ok && produced == wanted;
}

} // namespace ZLBFormat
