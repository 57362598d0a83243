#include "OperationProgress.h"

#include "ProgramEnd.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

OperationProgress::OperationProgress(QWidget *parent, const QString &title, const QString &label, bool cancellable)
    : m_dialog(new QDialog(parent))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowFlags(m_dialog->windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The main window takes no command meanwhile; nothing else is blocked by it.
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(m_dialog);
    m_label = new QLabel(label, m_dialog);
    m_bar = new QProgressBar(m_dialog);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    if (cancellable) {
        m_cancel = new QPushButton(QStringLiteral("Отмена"), m_dialog);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_cancel);
        layout->addLayout(row);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            m_cancelled = true;
            m_cancel->setEnabled(false);
        });
    }
    // Escape or the window's close are "Отмена" where there is one, nothing otherwise.
    connect(m_dialog, &QDialog::rejected, this, [this] {
        if (m_cancel)
            m_cancelled = true;
    });
    qApp->installEventFilter(this);
    m_started.start();
    m_sincePaint.start();
}

OperationProgress::~OperationProgress()
{
    qApp->removeEventFilter(this);
    delete m_dialog;
}

bool OperationProgress::eventFilter(QObject *watched, QEvent *event)
{
    // Another window of the operation opens (a question, a chooser, the objects dialog): out of its way.
    if (event->type() == QEvent::Show && m_dialog && watched != m_dialog && m_dialog->isVisible()) {
        auto *window = qobject_cast<QDialog *>(watched);
        if (window && window->isWindow())
            m_dialog->hide();
    }
    return QObject::eventFilter(watched, event);
}

bool OperationProgress::step(int done, int total, const QString &label)
{
    if (m_finished || !m_dialog)
        return !m_cancelled && !ProgramEnd::isRequested();
    const bool last = total > 0 && done >= total;
    if (!last && m_sincePaint.elapsed() < 100)
        return !m_cancelled && !ProgramEnd::isRequested();
    m_sincePaint.restart();
    if (!label.isEmpty())
        m_label->setText(label);
    m_bar->setValue(total > 0 ? int(qint64(done) * 100 / total) : 0);
    QWidget *modal = QApplication::activeModalWidget();
    const bool otherWindowOpen = modal && modal != m_dialog && modal != m_dialog->parentWidget();
    if (!m_dialog->isVisible() && !otherWindowOpen && m_started.elapsed() >= m_delayMs && !last)
        m_dialog->show();
    // While the window shows, the main window is blocked by it and "Отмена" can be pressed; before that no click
    // may start another command in the middle of this one.
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_cancelled && !ProgramEnd::isRequested();
}

void OperationProgress::finish()
{
    m_finished = true;
    if (m_dialog)
        m_dialog->hide();
}
