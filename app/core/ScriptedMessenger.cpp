/*
 * Records every message, question and status line as an Entry, in call order. Questions return the
 * next scripted answer, or the default answer once the script is used up, and the buttons argument
 * is ignored. texts and statuses split the record by kind.
 */
#include "ScriptedMessenger.h"

void ScriptedMessenger::message(const QString &text, const QString &title, Icon icon)
{
    m_entries.append({Entry::Message, text, title, icon});
}

bool ScriptedMessenger::ask(const QString &text, const QString &title, Icon icon, Buttons)
{
    // For example, with script({true}) and default false, the first question gets true and every
    // later one false.
    const bool answer = m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    m_entries.append({Entry::Question, text, title, icon, answer});
    return answer;
}

void ScriptedMessenger::status(const QString &text)
{
    m_entries.append({Entry::Status, text, QString(), Icon::Information});
}

QStringList ScriptedMessenger::texts() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.kind != Entry::Status)
            out << e.text;
    return out;
}

QStringList ScriptedMessenger::statuses() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.kind == Entry::Status)
            out << e.text;
    return out;
}

QString ScriptedMessenger::lastText() const
{
    const QStringList all = texts();
    return all.isEmpty() ? QString() : all.last();
}
