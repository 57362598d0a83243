#pragma once

#include <QString>

// The one channel through which operations talk to the user: boxes, questions and the status panel.
// Windows show message boxes, the command line prints, tests record and replay.
class Messenger
{
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Buttons { OkCancel, YesNo };

    virtual ~Messenger() = default;

    // A box with one OK button.
    virtual void message(const QString &text, const QString &title, Icon icon) = 0;
    // A question; true means OK or Yes.
    virtual bool ask(const QString &text, const QString &title, Icon icon, Buttons buttons) = 0;
    // A short confirmation for the message panel of the status bar.
    virtual void status(const QString &text) = 0;

    // The usual shapes of the program's boxes.
    void error(const QString &text) { message(text, titleError(), Icon::Error); }
    void guard(const QString &text) { message(text, titleError(), Icon::Warning); }
    void notice(const QString &text) { message(text, titleMessage(), Icon::Information); }
    bool confirm(const QString &text) { return ask(text, titleMessage(), Icon::Question, Buttons::OkCancel); }

    static QString titleError() { return QStringLiteral("Ошибка"); }
    static QString titleMessage() { return QStringLiteral("Сообщение"); }
    static QString titleAttention() { return QStringLiteral("Внимание"); }
};
