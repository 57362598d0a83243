#include "QuarterFiles.h"

#include "ImportError.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace QuarterFiles {

TableList parseTableList(const QString &text)
{
    TableList list;
    bool haveVersion = false, haveYear = false;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(breaks)) {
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

QString yearText(const TableList &list)
{
    bool ok = false;
    const int year = list.year.trimmed().toInt(&ok);
    if (!ok)
        throw ImportError(QStringLiteral("Год отчета (YEAR_) \"%1\" не является целым числом.").arg(list.year), tableListName());
    return QString::number(year);
}

QString decodeAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

QString decodeXmlFile(const QByteArray &bytes, const QString &fileName)
{
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    QByteArray encoding = "UTF-8";
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        const QByteArray declaration = bytes.left(end < 0 ? 200 : end);
        static const QRegularExpression pattern(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
        const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(declaration));
        if (m.hasMatch())
            encoding = m.captured(1).toLatin1();
    }
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw ImportError(QStringLiteral("Неизвестная кодировка \"%1\" в заголовке XML.").arg(QString::fromLatin1(encoding)),
                          fileName);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError(QStringLiteral("Файл содержит байты, недопустимые в кодировке %1.").arg(QString::fromLatin1(encoding)),
                          fileName);
    return text;
}

QList<QuarterRecord> parseRecords(const QString &text, const QString &fileName)
{
    QList<QuarterRecord> records;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("ROW"))
            continue;
        QuarterRecord r;
        r.number = int(records.size()) + 1;
        r.line = xml.lineNumber();
        r.column = xml.columnNumber();
        const QXmlStreamAttributes attributes = xml.attributes();
        r.attributes.reserve(attributes.size());
        for (const QXmlStreamAttribute &a : attributes)
            r.attributes.insert(a.qualifiedName().toString(), a.value().toString());
        records.append(std::move(r));
    }
    if (xml.hasError())
        throw ImportError(QStringLiteral("Файл не является правильным XML-документом (%1).").arg(xml.errorString()), fileName,
                          xml.lineNumber(), xml.columnNumber());
    return records;
}

} // namespace QuarterFiles
