/*
 * Builds a read-only line edit with a "…" button next to it. Both the button's click and a double
 * click on the text emit pickRequested; the picker that answers fills the text through setText.
 */
#include "PickerField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

PickerField::PickerField(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit->setReadOnly(true);
    // The widget filters its own edit's events, so eventFilter can catch the double click.
    m_edit->installEventFilter(this);
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("Выбрать из справочника"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &PickerField::pickRequested);
}

QString PickerField::text() const
{
    return m_edit->text();
}

void PickerField::setText(const QString &text)
{
    m_edit->setText(text);
    // Moving the cursor to the start shows the beginning of a long value rather than its end.
    m_edit->setCursorPosition(0);
}

bool PickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::MouseButtonDblClick) {
        emit pickRequested();
        // Returning true consumes the double click, so the edit does not select a word as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
