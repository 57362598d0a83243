/*
 * Converts requisite values between the editors and the database: dates as dd.MM.yyyy with a floor
 * of 01.01.2000, the postal index as a nullable 64-bit number, and texts that never bind as NULL.
 */
#include "Requisites.h"

QDate parseRequisiteDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    // A valid date before 2000, e.g. 31.12.1999, also becomes a null QDate, which callers treat as
    // no date.
    if (!date.isValid() || date < QDate(2000, 1, 1))
        return QDate();
    return date;
}

QString requisiteDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

namespace RequisiteValues {

QVariant indexValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // A text such as "12a" fails the conversion and is stored as 0.
    return ok ? value : 0LL;
}

QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString text(const QSqlQuery &q, const char *column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

} // namespace RequisiteValues
