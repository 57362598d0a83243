/*
 * Modal dialog that asks for a name, with a line edit capped at 500 characters and a choose/close
 * button pair. The choose button is enabled only while the text holds something other than
 * whitespace. The caller may pre-fill the field with setName, then runs the dialog and reads
 * name() after acceptance. name() returns the text as typed, without trimming.
 */
#include "TFormChooseName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormChooseName::TFormChooseName(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Введите название"), this));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(500);
    m_name->setMinimumWidth(420);
    layout->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_choose = new QPushButton(QStringLiteral("Выбрать"), this);
    m_choose->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_choose);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(m_name, &QLineEdit::textChanged, this, &TFormChooseName::updateButton);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (m_choose->isEnabled())
            accept();
    });
    connect(m_close, &QPushButton::clicked, this, &TFormChooseName::reject);
    // Run once here so the button starts disabled for an empty field; a later setName fires
    // textChanged and re-evaluates it.
    updateButton();
}

QString TFormChooseName::name() const
{
    return m_name->text();
}

void TFormChooseName::setName(const QString &name)
{
    m_name->setText(name);
}

void TFormChooseName::updateButton()
{
    // Whitespace-only text such as "   " trims to empty and keeps the button disabled.
    m_choose->setEnabled(!m_name->text().trimmed().isEmpty());
}
