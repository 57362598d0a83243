/*
 * A masked line edit for day.month.year dates that re-checks its text on each change. Text that
 * does not parse gets a red background and a warning tooltip; empty text is not marked.
 */
#include "RequisiteDateEdit.h"

#include "Requisites.h"

RequisiteDateEdit::RequisiteDateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    setToolTip(QStringLiteral("дд.мм.гггг, не ранее 01.01.2000"));
    connect(this, &QLineEdit::textChanged, this, &RequisiteDateEdit::updateMark);
    // Applies the normal tooltip and plain style before any text arrives.
    updateMark();
}

QString RequisiteDateEdit::dateText() const
{
    const QString typed = text();
    // With no digit typed the result is empty, whatever separators the mask leaves. Once any digit
    // is typed, the whole text is returned, even when it is incomplete.
    for (const QChar c : typed)
        if (c.isDigit())
            return typed;
    return QString();
}

void RequisiteDateEdit::setDateText(const QString &text)
{
    setText(text);
    updateMark();
}

QDate RequisiteDateEdit::date() const
{
    return parseRequisiteDate(dateText());
}

void RequisiteDateEdit::updateMark()
{
    // Empty text is never marked invalid; only typed text that fails parseRequisiteDate is.
    m_invalid = !dateText().isEmpty() && !date().isValid();
    setStyleSheet(m_invalid ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
    setToolTip(m_invalid ? QStringLiteral("Некорректная дата: сохранится прежнее значение")
                         : QStringLiteral("дд.мм.гггг, не ранее 01.01.2000"));
}
