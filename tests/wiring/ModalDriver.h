#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <functional>

// Handles, one after another, the modal windows a command opens; each handler gets the window on top and says
// whether it dealt with it. Progress windows are only watched. A message box nobody handles is answered with its first button (OK, Да); other
// windows nobody handles are rejected, so a test never hangs.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<bool(QWidget *)>;
    explicit ModalDriver(QList<Handler> handlers = {}) : m_handlers(std::move(handlers))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }
    QStringList seen;  // class names, message boxes as their text
    std::function<void(QWidget *)> onEveryWindow;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        // A progress window goes away by itself; rejecting it would cancel the operation.
        if (modal->findChild<QProgressBar *>())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        seen << (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
        if (onEveryWindow)
            onEveryWindow(modal);
        for (const Handler &h : std::as_const(m_handlers))
            if (h(modal))
                return;
        if (box) {
            QAbstractButton *yes = box->buttons().first();
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::AcceptRole || box->buttonRole(b) == QMessageBox::YesRole)
                    yes = b;
            yes->click();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
    }
    QList<Handler> m_handlers;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

template<typename T>
ModalDriver::Handler on(std::function<void(T *)> action)
{
    return [action](QWidget *w) {
        T *t = qobject_cast<T *>(w);
        if (!t)
            return false;
        action(t);
        return true;
    };
}

// A message box whose text starts with `start` is answered with the button of `caption`.
inline ModalDriver::Handler answer(const QString &start, const QString &caption)
{
    return [start, caption](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().startsWith(start))
            return false;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == caption) {
                b->click();
                return true;
            }
        return false;
    };
}
