#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The progress window of a long operation (carry-over, import, building the annual table). It shows itself only
// from step(), after a short delay, and only while no other window of the operation is open: a question, a
// chooser or the objects dialog that opens hides it at once, and it comes back with the next step after that
// window closed. So it never covers a window that waits for the user. With "Отмена" (where the operation can stop
// safely) step() returns false from the press on; it does so too once the program is told to end.
class OperationProgress : public QObject
{
    Q_OBJECT
public:
    OperationProgress(QWidget *parent, const QString &title, const QString &label, bool cancellable);
    ~OperationProgress() override;

    // How far the operation is; pending window messages are processed. False: stop and roll back.
    bool step(int done, int total, const QString &label = QString());
    bool isCancelled() const { return m_cancelled; }
    // Hides the window for good (the operation is over).
    void finish();
    QDialog *window() const { return m_dialog; }
    // How long the operation runs before the window shows; tests set 0.
    void setDelay(int ms) { m_delayMs = ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QDialog> m_dialog;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    QElapsedTimer m_started;
    QElapsedTimer m_sincePaint;
    int m_delayMs = 400;
    bool m_cancelled = false;
    bool m_finished = false;
};
