/*
 * Builds the one message an ImportError carries, plus the UTF-8 copy that what() returns. The
 * place-naming constructors append the file and, if given, the record's ROW number, line and
 * column, or else a line and column from the XML reader.
 */
#include "ImportError.h"

#include "QuarterRecord.h"

ImportError::ImportError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

ImportError::ImportError(const QString &what, const QString &file, const QuarterRecord *record)
    : ImportError(record ? QStringLiteral("%1\nФайл %2, запись ROW № %3 (строка %4, столбец %5).")
                               .arg(what, file)
                               .arg(record->number)
                               .arg(record->line)
                               .arg(record->column)
                         : QStringLiteral("%1\nФайл %2.").arg(what, file))
{
}

ImportError::ImportError(const QString &what, const QString &file, qint64 line, qint64 column)
    : ImportError(QStringLiteral("%1\nФайл %2, строка %3, столбец %4.").arg(what, file).arg(line).arg(column))
{
}
