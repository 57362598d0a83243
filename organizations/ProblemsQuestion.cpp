/*
 * Builds the message as a heading, one problem per line, then, when a closing text is given, a
 * blank line and that text; two problems with "Сохранить изменения?" give the heading, two problem
 * lines, a blank line and the question.
 */
#include "ProblemsQuestion.h"

QString problemsText(const QStringList &problems, const QString &closing)
{
    QString text = QStringLiteral("Обнаружены следующие ошибки:\n");
    for (const QString &line : problems)
        text += line + QLatin1Char('\n');
    if (!closing.isEmpty())
        text += QLatin1Char('\n') + closing;
    return text;
}
