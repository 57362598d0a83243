#pragma once

#include "Messenger.h"

#include <QPointer>

#include <functional>
#include <QWidget>

class QStatusBar;

// Modal message boxes over the main window; status texts go to the status bar's message panel.
class WidgetMessenger : public Messenger
{
public:
    explicit WidgetMessenger(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    // The label that shows short confirmations; without one they are dropped.
    void setStatusSink(std::function<void(const QString &)> sink) { m_statusSink = std::move(sink); }

    void message(const QString &text, const QString &title, Icon icon) override;
    bool ask(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    void status(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
    std::function<void(const QString &)> m_statusSink;
};
