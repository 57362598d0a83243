/*
 * Lets the user pick the object a waste row moves to, from a tree of the organization's year. The
 * first node built becomes the root and every other node its child; the node whose id equals
 * rowObjectId starts as current. "Принять" is enabled only while an object node is current. take
 * stores that object's id and accepts, but only when the caller passed hasRow as true.
 */
#include "TFormTransferGarbage.h"

#include "ObjectTree.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
} // namespace

TFormTransferGarbage::TFormTransferGarbage(TDM &dm, int orgId, int yearId, int rowObjectId, bool hasRow, QWidget *parent)
    : QDialog(parent), m_hasRow(hasRow)
{
    setWindowTitle(QStringLiteral("Перенос вещества"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    // build gets the year and organization ids. Only nodes after the first are matched against
    // rowObjectId, so the root is never preselected; with no match, no item is current.
    const QList<ObjectTree::Node> nodes = ObjectTree::build(dm, yearId, orgId);
    QTreeWidgetItem *root = nullptr;
    QTreeWidgetItem *current = nullptr;
    for (const ObjectTree::Node &n : nodes) {
        auto *item = root ? new QTreeWidgetItem(root, QStringList{n.caption}) : new QTreeWidgetItem(m_tree, QStringList{n.caption});
        item->setData(0, KindRole, n.kind);
        item->setData(0, IdRole, n.id);
        if (!root)
            root = item;
        else if (n.id == rowObjectId)
            current = item;
    }
    m_tree->expandAll();

    m_accept = new QPushButton(QStringLiteral("Принять"), this);
    m_accept->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отменить"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(buttons);
    resize(420, 380);

    // Connected before the preselection. The explicit setEnabled that follows covers the case
    // where no item becomes current and this signal does not fire.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { m_accept->setEnabled(selectedObject() != 0); });
    m_tree->setCurrentItem(current);
    m_accept->setEnabled(selectedObject() != 0);
    connect(m_accept, &QPushButton::clicked, this, &TFormTransferGarbage::take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a node that is not an object disables "Принять" instead of accepting.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedObject() != 0)
            take();
        else
            m_accept->setEnabled(false);
    });
}

int TFormTransferGarbage::selectedObject() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || item->data(0, KindRole).toInt() != ObjectTree::ObjectKind)
        return 0;
    return item->data(0, IdRole).toInt();
}

void TFormTransferGarbage::take()
{
    // With hasRow false, take returns without accepting even for an object node, so m_objectId
    // stays 0.
    if (!m_hasRow || selectedObject() == 0)
        return;
    m_objectId = selectedObject();
    accept();
}
