/*
 * Single-selection picker over the sorted short names of the supervising offices from
 * SupervisingOffices. shortName() holds the chosen name once the dialog is accepted. The dialog
 * starts with nothing current or selected, then selects the entry equal to `current`, matched
 * exactly and case-sensitively, and scrolls it to the middle.
 */
#include "TFormChooseRpn.h"

#include "Messenger.h"
#include "SupervisingOffices.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormChooseRpn::TFormChooseRpn(Messenger &messenger, const QString &current, QWidget *parent)
    : QDialog(parent), m_messenger(messenger), m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("Орган Росприроднадзора"));
    m_list->addItems(SupervisingOffices::sortedShortNames());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setCurrentRow(-1);
    // Cleared first so that, when `current` has no match, nothing is selected and choose refuses
    // until the user picks a row.
    m_list->clearSelection();
    const QList<QListWidgetItem *> equal = m_list->findItems(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty `current` never selects anything, even if an empty entry exists.
    if (!current.isEmpty() && !equal.isEmpty()) {
        m_list->setCurrentItem(equal.first());
        m_list->scrollToItem(equal.first(), QAbstractItemView::PositionAtCenter);
    }

    auto *buttons = new QDialogButtonBox;
    QPushButton *choose = buttons->addButton(QStringLiteral("Выбрать"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    choose->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormChooseRpn::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click goes through the same selection check as the button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFormChooseRpn::choose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(480, 520);
}

void TFormChooseRpn::choose()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_messenger.error(QStringLiteral("Ни один элемент не выбран."));
        return;
    }
    // In single-selection mode the first selected item is the only one.
    m_shortName = selected.first()->text();
    accept();
}
