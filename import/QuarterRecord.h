#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <optional>

// One ROW element of a quarterly XML file: its attributes as the reader gave them and where it stands in the
// file. Records are read one at a time; a record is valid until the next one is read.
struct QuarterRecord
{
    int number = 0; // 1-based, in document order
    qint64 line = 0;
    qint64 column = 0;
    QXmlStreamAttributes attributes;

    // A missing attribute is no value; an empty one is an empty text.
    std::optional<QString> value(QLatin1StringView name) const
    {
        for (const QXmlStreamAttribute &a : attributes)
            if (a.qualifiedName() == name)
                return a.value().toString();
        return std::nullopt;
    }
    std::optional<QString> value(const QString &name) const
    {
        for (const QXmlStreamAttribute &a : attributes)
            if (a.qualifiedName() == name)
                return a.value().toString();
        return std::nullopt;
    }
};
