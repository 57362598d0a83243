#pragma once

#include "Messenger.h"

#include <QList>
#include <QStringList>

// Records every text and answers questions from a script; with the script used up it gives the default answer.
// Used by the tests and, with a fixed default, by the command line.
class ScriptedMessenger : public Messenger
{
public:
    struct Entry
    {
        enum Kind { Message, Question, Status } kind;
        QString text;
        QString title;
        Icon icon;
        bool answer = false;
    };

    explicit ScriptedMessenger(bool defaultAnswer = false) : m_defaultAnswer(defaultAnswer) {}

    void message(const QString &text, const QString &title, Icon icon) override;
    bool ask(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    void status(const QString &text) override;

    void setDefaultAnswer(bool answer) { m_defaultAnswer = answer; }
    // Answers for the next questions, in order.
    void script(std::initializer_list<bool> answers) { m_answers.append(QList<bool>(answers)); }

    const QList<Entry> &entries() const { return m_entries; }
    // Texts of boxes and questions (not status lines), in order.
    QStringList texts() const;
    QStringList statuses() const;
    QString lastText() const;
    void clear() { m_entries.clear(); }

private:
    bool m_defaultAnswer;
    QList<bool> m_answers;
    QList<Entry> m_entries;
};
