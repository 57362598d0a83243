/*
 * Modal year picker in which each row shows a year number and keeps its year id under
 * Qt::UserRole. "Выбрать" is enabled only while a row is current, and accepting needs one.
 * setYears refills the list and marks the given id; chosenYear() reads the id back.
 */
#include "TFormChooseYear.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormChooseYear::TFormChooseYear(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Выберите год"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(260, 200);
    layout->addWidget(m_list);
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

    connect(m_list, &QListWidget::currentRowChanged, this, &TFormChooseYear::updateButton);
    // A double-click goes through the button's click, so it follows the same enabled state and
    // check as a press.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { m_choose->click(); });
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // chosenYear() returns -1 when there is no current item, and then the dialog stays open.
        if (chosenYear() != -1)
            accept();
    });
    connect(m_close, &QPushButton::clicked, this, &TFormChooseYear::reject);
}

void TFormChooseYear::setYears(const QList<YearOps::Entry> &years, int markedId)
{
    m_list->clear();
    for (const YearOps::Entry &e : years) {
        auto *item = new QListWidgetItem(QString::number(e.year), m_list);
        item->setData(Qt::UserRole, e.id);
        // If several entries carry markedId, the last one ends up current.
        if (e.id == markedId)
            m_list->setCurrentItem(item);
    }
    // Called explicitly so the button also matches when no row was marked and no row change fired.
    updateButton();
}

int TFormChooseYear::chosenYear() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TFormChooseYear::updateButton()
{
    m_choose->setEnabled(chosenYear() != -1);
}
