// libFuzzer target: the quarterly files (XML by declared encoding, undeclared as UTF-8 and as ANSI; TableList.inf)
// over arbitrary bytes.
#include "ImportError.h"
#include "QuarterFiles.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("waste_fact.xml");
    for (const auto undeclared : {QuarterFiles::Undeclared::Utf8, QuarterFiles::Undeclared::Ansi}) {
        try {
            QuarterFiles::parseRecords(bytes, name, undeclared);
        } catch (const ImportError &) {
        }
    }
    try {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QuarterFiles::yearText(QuarterFiles::readTableList(buffer, name));
    } catch (const ImportError &) {
    }
    return 0;
}
