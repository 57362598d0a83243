#include "Requisites.h"

QDate parseRequisiteDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid() || date < QDate(2000, 1, 1))
        return QDate();
    return date;
}

QString requisiteDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
