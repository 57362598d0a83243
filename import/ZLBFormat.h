#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The on-disk records of a ZLB archive and the byte-level helpers around them. All integers are 32-bit
// little-endian; names are length-prefixed Windows-1251 bytes.
namespace ZLBFormat {

constexpr int recordSize = 532;
constexpr int trailerSize = 36;
constexpr int pieceSize = 4096;
// Deflate never expands more than about 1032:1; a claimed size beyond that cannot come from the data.
constexpr qint64 maxInflateRatio = 1032;

// TFileStatus
enum Status : quint8 { fsCompressed = 0, fsStored = 1 };

// Registry record TZLBFileRec, 532 bytes.
struct TZLBFileRec
{
    QByteArray name; // at most 255 bytes, ANSI
    QByteArray path; // folder part, ANSI; empty when paths are not saved
    qint32 osize = 0;
    qint32 csize = 0;
    qint32 start = 0;
    quint32 crc = 0;
    quint8 status = fsCompressed;
    quint8 compressionLevel = 0;

    QString nameText() const;
    QString pathText() const;
    QByteArray toBytes() const;
    static TZLBFileRec fromBytes(const char *bytes);
};

// Trailer TZLBArchiveRec, the last 36 bytes of the file.
struct TZLBArchiveRec
{
    quint32 crc = 0;
    qint32 fileCount = 0;
    qint32 version = 0;
    qint32 registrySize = 0;
    qint32 archiveSize = 0;
    quint8 compressedRegistry = 0;

    QByteArray toBytes() const;
    static TZLBArchiveRec fromBytes(const char *bytes);
};

// Names travel in the program's ANSI code page; a character it lacks becomes "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

// The common CRC-32 (zlib, PKZIP).
quint32 crc32(const QByteArray &data, quint32 crc = 0);
// CRC-32 of the device from position 0 to its size minus `skip`, read in pieces of 10240 bytes; the device
// position is restored. False when a read fails.
bool deviceCrc32(QIODevice &device, qint64 skip, quint32 &crc);

// One complete zlib stream (window bits 15, memory level 8) of `data` at zlib level `level`; `progress` gets
// the input position after each piece.
QByteArray deflateBytes(const QByteArray &data, int level, const std::function<void(qint64)> &progress = {});

// Reads a zlib stream of at most `available` bytes from the device's current position and hands its output on
// in pieces of at most 4096 bytes until `wanted` bytes came out. False when the stream is damaged or ends early.
bool inflateFrom(QIODevice &device, qint64 available, qint64 wanted, const std::function<void(const QByteArray &)> &sink);

} // namespace ZLBFormat
