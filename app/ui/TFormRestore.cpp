/*
 * Builds a modal dialog that lists backup entries newest first and hands back the path of the
 * chosen one. The constructor fills the tree from the given list, stores each entry's path in
 * column 0 of its row, and makes the top row current. chosenBackup reads that stored path back
 * after the dialog closes. The dialog is accepted by the restore button or a double click. The
 * restore button is enabled only while some row is current.
 */
#include "TFormRestore.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormRestore::TFormRestore(const QString &folder, const QList<Backups::Entry> &backups, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Восстановление из резервной копии"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(
        QStringLiteral("Резервные копии в папке «%1»:").arg(QDir::toNativeSeparators(folder)), this);
    caption->setWordWrap(true);
    caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(caption);

    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Дата и время"), QStringLiteral("Вид"), QStringLiteral("Размер")});
    // The newest is the one usually wanted: on top and chosen.
    for (qsizetype i = backups.size() - 1; i >= 0; --i) {
        const Backups::Entry &e = backups.at(i);
        auto *item = new QTreeWidgetItem(m_list, {e.created.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                                  Backups::kindCaption(e.kind), sizeText(e.size)});
        // The path travels in the row itself under Qt::UserRole, so chosenBackup needs no parallel
        // list and works whatever order the rows are in.
        item->setData(0, Qt::UserRole, e.path);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, QDir::toNativeSeparators(e.path));
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    m_list->setMinimumSize(460, 260);
    layout->addWidget(m_list);
    // With no entries the tree stays empty and this label says so; no row ever becomes current, so
    // the restore button stays disabled.
    if (backups.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Резервных копий нет."), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_restore = new QPushButton(QStringLiteral("Восстановить"), this);
    m_restore->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Tied to currentItemChanged so the button follows the selection, including when it is
    // cleared.
    const auto updateButton = [this] { m_restore->setEnabled(m_list->currentItem() != nullptr); };
    connect(m_list, &QTreeWidget::currentItemChanged, this, updateButton);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_restore, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Needed for the empty list: no currentItemChanged fires then, so without this call the button
    // would keep its default enabled state.
    updateButton();
}

QString TFormRestore::chosenBackup() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString TFormRestore::sizeText(qint64 bytes)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Below 1 MiB the size is shown in kilobytes, so 512 bytes gives "0,5 КБ"; 5 242 880 bytes
    // gives 5 242 880 / 1 048 576 = "5,0 МБ". The Russian locale supplies the decimal comma.
    if (bytes < 1024 * 1024)
        return russian.toString(double(bytes) / 1024, 'f', 1) + QStringLiteral(" КБ");
    return russian.toString(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" МБ");
}
