#pragma once

#include <QString>

#include <exception>

struct QuarterRecord;

// Ends an import with one message to the user; the import's changes are rolled back.
// `text()` is complete Russian text, naming the file and, where known, the record.
class ImportError : public std::exception
{
public:
    explicit ImportError(QString text);
    // `what` followed by the place: the file and, when given, the ROW with its line and column.
    ImportError(const QString &what, const QString &file, const QuarterRecord *record = nullptr);
    // A parse failure at a line and column.
    ImportError(const QString &what, const QString &file, qint64 line, qint64 column);

    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
