/*
 * Lets the user type a four-digit year and adds it to the organization given by setOrganization,
 * through YearOps::add, copying the requisites when the box is checked. The year's range and
 * uniqueness are checked in YearOps::add, which shows its own messages. The dialog closes only on
 * success. Reject clears only the year text, so the check box keeps its state.
 */
#include "TFormAddYear.h"

#include "CommandGuard.h"
#include "YearOps.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormAddYear::TFormAddYear(TDM &dm, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Добавление года отчетности"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Год отчетности:"), this));
    m_year = new QLineEdit(this);
    m_year->setMaxLength(4);
    // Only digits can be typed, so a bad year can only be one out of range, which YearOps::add
    // rejects.
    m_year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_year));
    m_year->setFixedWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    row->addWidget(m_year);
    row->addStretch();
    layout->addLayout(row);
    m_copy = new QCheckBox(QStringLiteral("Заполнить поля с реквизитов организации"), this);
    // Starts checked; nothing later resets it.
    m_copy->setChecked(true);
    layout->addWidget(m_copy);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_accept = new QPushButton(QStringLiteral("Принять"), this);
    m_accept->setDefault(true);
    // Disabled until something is typed; the textChanged connection below turns it on and off.
    m_accept->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(m_year, &QLineEdit::textChanged, this, [this](const QString &text) { m_accept->setEnabled(!text.isEmpty()); });
    connect(m_accept, &QPushButton::clicked, this, &TFormAddYear::acceptClick);
    connect(m_close, &QPushButton::clicked, this, &TFormAddYear::reject);
}

void TFormAddYear::acceptClick()
{
    m_addedId = 0;
    // Repeats the guard in case the click arrives while the field is empty.
    if (m_year->text().isEmpty())
        return;
    std::optional<int> id;
    // Uses whatever m_orgId holds; it stays -1 until setOrganization is called.
    runGuarded(m_messenger, [&] { id = YearOps::add(m_dm, m_messenger, m_orgId, m_year->text(), m_copy->isChecked()); });
    // A refused year keeps the dialog open with the typed text, since YearOps::add has already
    // shown why.
    if (!id)
        return;
    m_addedId = *id;
    // Cleared only on success, so a failed attempt can be edited and tried again.
    m_year->clear();
    accept();
}

void TFormAddYear::reject()
{
    m_year->clear();
    QDialog::reject();
}
