/*
 * Shows modal Qt message boxes for the Messenger interface and hands status texts to an optional
 * sink. While ProgramEnd reports an ending program, message and ask show nothing, and ask counts
 * only Yes or OK as consent. Each box's button captions are set by hand after the box is built.
 */
#include "WidgetMessenger.h"

#include "ProgramEnd.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

// Returns NoIcon for any value outside the four enumerators that the switch handles.
QMessageBox::Icon boxIcon(Messenger::Icon icon)
{
    switch (icon) {
    case Messenger::Icon::Information: return QMessageBox::Information;
    case Messenger::Icon::Warning: return QMessageBox::Warning;
    case Messenger::Icon::Error: return QMessageBox::Critical;
    case Messenger::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void WidgetMessenger::message(const QString &text, const QString &title, Icon icon)
{
    // An ending program shows nothing more; nobody is there to press OK.
    if (ProgramEnd::isRequested())
        return;
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, m_parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool WidgetMessenger::ask(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    if (ProgramEnd::isRequested())
        return false;
    const bool yesNo = buttons == Buttons::YesNo;
    QMessageBox box(boxIcon(icon), title, text,
                    yesNo ? (QMessageBox::Yes | QMessageBox::No) : (QMessageBox::Ok | QMessageBox::Cancel), m_parent);
    if (yesNo) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    } else {
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    }
    // exec blocks in a nested event loop until the box closes. The end of the program can be
    // requested meanwhile, which is why the flag is checked again after it returns.
    const int answer = box.exec();
    // A box closed because the program is ending was not answered.
    return !ProgramEnd::isRequested() && (answer == QMessageBox::Yes || answer == QMessageBox::Ok);
}

void WidgetMessenger::status(const QString &text)
{
    // The text is dropped unless a sink was given through setStatusSink.
    if (m_statusSink)
        m_statusSink(text);
}
