#pragma once

#include <QHash>
#include <QString>

#include <optional>

// One ROW element of a quarterly XML file: its attributes as text and where it stands in the file.
struct QuarterRecord
{
    int number = 0; // 1-based, in document order
    qint64 line = 0;
    qint64 column = 0;
    QHash<QString, QString> attributes;

    std::optional<QString> value(const QString &name) const
    {
        const auto it = attributes.constFind(name);
        return it == attributes.cend() ? std::nullopt : std::optional<QString>(*it);
    }
};
