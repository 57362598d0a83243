#pragma once

// Writing ZLB archives byte by byte, with whatever sizes and counts a hostile writer would declare.
// Header-only; for targets that link k2tp_import.

#include "ZLBFormat.h"

#include <QFile>
#include <QList>

#include <zlib.h>

namespace RawArchive {

// One complete zlib stream of `prefix` followed by `fill` repeated up to `total` bytes, made piece by piece so
// that a gigabyte costs no gigabyte of memory.
inline QByteArray deflateFilled(const QByteArray &prefix, char fill, qint64 total, const QByteArray &suffix = {})
{
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    const QByteArray filler(1 << 20, fill);
    qint64 left = total - prefix.size() - suffix.size();
    auto pump = [&](const QByteArray &in, int flush) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        zs.avail_in = uInt(in.size());
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer.data());
            zs.avail_out = uInt(buffer.size());
            deflate(&zs, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(zs.avail_out));
        } while (zs.avail_out == 0);
    };
    pump(prefix, Z_NO_FLUSH);
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, filler.size());
        pump(n == filler.size() ? filler : filler.left(n), Z_NO_FLUSH);
        left -= n;
    }
    pump(suffix, Z_FINISH);
    deflateEnd(&zs);
    return out;
}

struct Member
{
    QByteArray name;
    QByteArray data;    // as it lies in the file
    qint64 osize = -1;  // declared; -1: the size of `data` (stored members)
    bool stored = false;
};

// Writes the members one after another, a compressed registry of their records and the trailer with a correct
// CRC. `declaredCount` (when not -1) replaces the trailer's file count.
inline void write(const QString &path, const QList<Member> &members, qint32 declaredCount = -1)
{
    QByteArray image;
    QByteArray records;
    for (const Member &m : members) {
        ZLBFormat::TZLBFileRec r;
        r.name = m.name;
        r.start = qint32(image.size());
        r.csize = qint32(m.data.size());
        r.osize = qint32(m.osize < 0 ? m.data.size() : m.osize);
        r.status = m.stored ? ZLBFormat::fsStored : ZLBFormat::fsCompressed;
        image += m.data;
        records += r.toBytes();
    }
    ZLBFormat::TZLBArchiveRec t;
    t.archiveSize = qint32(image.size());
    const QByteArray registry = ZLBFormat::deflateBytes(records, 9);
    image += registry;
    t.registrySize = qint32(registry.size());
    t.compressedRegistry = 1;
    t.fileCount = declaredCount < 0 ? qint32(members.size()) : declaredCount;
    t.version = 1;
    t.crc = ZLBFormat::crc32(image);
    image += t.toBytes();
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(image);
}

// A member compressed as the program's own writer would.
inline Member compressed(const QByteArray &name, const QByteArray &bytes)
{
    return {name, ZLBFormat::deflateBytes(bytes, 9), bytes.size(), false};
}

} // namespace RawArchive
