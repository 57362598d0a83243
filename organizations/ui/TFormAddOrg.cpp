/*
 * Lets the user type an organization name and adds it through OrganizationOps::add when "Принять"
 * is clicked. The dialog closes only when a non-zero id comes back, and the field is cleared on
 * success and on reject, so each opening starts empty.
 */
#include "TFormAddOrg.h"

#include "CommandGuard.h"
#include "OrganizationOps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Organizations.NAME holds 150 characters; the field refuses more instead of the database.
constexpr int kNameLength = 150;
}

TFormAddOrg::TFormAddOrg(TDM &dm, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Добавление новой организации"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Введите название организации:"), this));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kNameLength);
    m_name->setMinimumWidth(420);
    layout->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_accept = new QPushButton(QStringLiteral("Принять"), this);
    m_accept->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // The size is fixed to the layout's hint, so the dialog cannot be resized.
    setFixedSize(sizeHint());

    connect(m_accept, &QPushButton::clicked, this, &TFormAddOrg::acceptClick);
    connect(m_close, &QPushButton::clicked, this, &TFormAddOrg::reject);
}

void TFormAddOrg::acceptClick()
{
    // Reset first, so a refused or failed attempt leaves addedId at 0.
    m_addedId = 0;
    const QString name = m_name->text();
    // An empty name does nothing and keeps the dialog open; a name made only of blanks still goes
    // on.
    if (name.isEmpty())
        return;
    int id = 0;
    // A database error is shown by runGuarded and leaves id at 0, so the dialog stays open.
    runGuarded(m_messenger, [&] { id = OrganizationOps::add(m_dm, m_messenger, name); });
    if (id == 0)
        return;
    m_addedId = id;
    // Cleared before closing so the next opening starts with an empty field.
    m_name->clear();
    accept();
}

void TFormAddOrg::reject()
{
    m_name->clear();
    QDialog::reject();
}
