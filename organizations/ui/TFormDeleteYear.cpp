/*
 * Modal dialog for deleting a reporting year. The list shows year numbers with their ids under
 * Qt::UserRole, and "Удалить" is enabled only while a row is current. deleteClick removes the
 * marked year through YearOps::remove inside runGuarded, stores its id and accepts. A removal that
 * is refused or fails leaves the dialog open. setYears resets the stored id to 0, so a reused
 * dialog reports only deletions made since the last refill.
 */
#include "TFormDeleteYear.h"

#include "CommandGuard.h"
#include "DialogPictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFormDeleteYear::TFormDeleteYear(TDM &dm, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Удаление года отчетности"));
    setModal(true);
    auto *layout = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(220, 200);
    layout->addWidget(m_list, 0, 0, 4, 1);
    auto *picture = new QLabel(this);
    picture->setPixmap(DialogPictures::deleteYear(64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture, 0, 1);
    m_delete = new QPushButton(QStringLiteral("Удалить"), this);
    m_delete->setDefault(true);
    m_delete->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setAutoDefault(false);
    layout->addWidget(m_delete, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(m_close, 3, 1);
    setFixedSize(sizeHint());

    connect(m_list, &QListWidget::currentRowChanged, this, &TFormDeleteYear::updateButton);
    // Click signals also refresh the button, covering clicks that leave the current row unchanged.
    connect(m_list, &QListWidget::itemClicked, this, &TFormDeleteYear::updateButton);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFormDeleteYear::updateButton);
    connect(m_delete, &QPushButton::clicked, this, &TFormDeleteYear::deleteClick);
    connect(m_close, &QPushButton::clicked, this, &TFormDeleteYear::reject);
}

void TFormDeleteYear::setYears(const QList<YearOps::Entry> &years, int markedId)
{
    m_deletedId = 0;
    m_list->clear();
    for (const YearOps::Entry &e : years) {
        auto *item = new QListWidgetItem(QString::number(e.year), m_list);
        item->setData(Qt::UserRole, e.id);
        if (e.id == markedId)
            m_list->setCurrentItem(item);
    }
    updateButton();
}

int TFormDeleteYear::markedYear() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TFormDeleteYear::deleteClick()
{
    const int yearId = markedYear();
    // -1 means no current row, so nothing is deleted.
    if (yearId == -1)
        return;
    bool removed = false;
    // removed is set only by the lambda, so it stays false unless remove is reached and returns
    // true.
    runGuarded(m_messenger, [&] { removed = YearOps::remove(m_dm, m_messenger, yearId); });
    if (!removed)
        return;
    // Recorded only after a successful removal, for deletedYear().
    m_deletedId = yearId;
    m_delete->setEnabled(false);
    accept();
}

void TFormDeleteYear::updateButton()
{
    m_delete->setEnabled(markedYear() != -1);
}
