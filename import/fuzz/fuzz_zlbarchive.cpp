// libFuzzer target: the archive reader over arbitrary bytes. The trailer CRC is made to fit first, so that the
// fuzzer gets past it to the registry and the members.
#include "TZLBArchive.h"
#include "ZLBError.h"

#include <QBuffer>
#include <QtEndian>

namespace {

class NullDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override { return len; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray image(reinterpret_cast<const char *>(data), qsizetype(size));
    if (image.size() >= 36)
        qToLittleEndian<quint32>(ZLBFormat::crc32(image.left(image.size() - 36)), image.data() + image.size() - 36);
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadOnly);
    TZLBArchive archive;
    archive.setCheckCRC(true);
    try {
        archive.openStream(&buffer, QStringLiteral("fuzz.kvn"));
        archive.fileInArchive(QStringLiteral("TableList.inf"));
        for (int i = 0; i < archive.fileCount(); ++i) {
            NullDevice sink;
            sink.open(QIODevice::WriteOnly);
            try {
                archive.extract(i, sink);
            } catch (const ZLBError &) {
            }
            // The streaming reader the import uses: never more than the declared size, a damaged stream fails.
            const std::unique_ptr<QIODevice> member = archive.openMember(i);
            char piece[16384];
            qint64 total = 0, got = 0;
            while ((got = member->read(piece, sizeof piece)) > 0)
                total += got;
            if (total > archive.fileItem(i).osize)
                __builtin_trap();
        }
    } catch (const ZLBError &) {
    }
    return 0;
}
