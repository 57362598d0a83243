#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// A document as a list of elements, one line each: the path from the root, the attributes in order and the text.
// Two documents compare equal when the same elements hold the same values in the same order; layout whitespace
// between elements does not count.
inline QStringList xmlElements(const QByteArray &bytes, QString *error = nullptr)
{
    QStringList out;
    QStringList path;
    QString text;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            QString line = path.join(QLatin1Char('/'));
            for (const QXmlStreamAttribute &a : reader.attributes())
                line += QStringLiteral(" @%1=\"%2\"").arg(a.name().toString(), a.value().toString());
            out << line;
            text.clear();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            text += reader.text().toString();
        } else if (reader.isEndElement()) {
            if (!text.isEmpty())
                out.last() += QStringLiteral(" = \"%1\"").arg(text);
            text.clear();
            path.removeLast();
        }
    }
    if (reader.hasError() && error)
        *error = reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
    return out;
}
