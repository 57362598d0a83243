// libFuzzer target: the quarterly files (XML by declared encoding and as ANSI, TableList.inf) over arbitrary bytes.
#include "ImportError.h"
#include "QuarterFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("waste_fact.xml");
    try {
        QuarterFiles::parseRecords(QuarterFiles::decodeXmlFile(bytes, name), name);
    } catch (const ImportError &) {
    }
    try {
        const QString ansi = QuarterFiles::decodeAnsi(bytes);
        QuarterFiles::parseRecords(ansi, name);
        QuarterFiles::yearText(QuarterFiles::parseTableList(ansi));
    } catch (const ImportError &) {
    }
    return 0;
}
