/*
 * Lets the user choose the object whose rows are shown, or the root, from a one-level tree built
 * by ObjectTree::build. Each node keeps its kind and id in item data, and
 * ObjectTree::pickSelection names the node to preselect for currentObject, or none. take copies
 * the kind and id of the current node when it is selected, then accepts; otherwise the starting
 * values stay.
 */
#include "TFormPickObject.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
} // namespace

// m_id starts as the year id, so accepting with no node selected answers with the root kind and
// the year.
TFormPickObject::TFormPickObject(TDM &dm, int yearId, int currentObject, QWidget *parent) : QDialog(parent), m_id(yearId)
{
    setWindowTitle(QStringLiteral("Выбор объекта"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    const QList<ObjectTree::Node> nodes = ObjectTree::build(dm, yearId, yearId);
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        // Node 0 becomes the top-level item and every other node its child, so the tree is always
        // one level deep.
        auto *item = i == 0 ? new QTreeWidgetItem(m_tree, QStringList{nodes.at(i).caption})
                            : new QTreeWidgetItem(items.first(), QStringList{nodes.at(i).caption});
        item->setData(0, KindRole, nodes.at(i).kind);
        item->setData(0, IdRole, nodes.at(i).id);
        items << item;
    }
    m_tree->expandAll();
    // A negative index leaves no current item, in which case take keeps the year.
    const int selected = ObjectTree::pickSelection(nodes, currentObject);
    if (selected >= 0)
        m_tree->setCurrentItem(items.at(selected));
    else
        m_tree->setCurrentItem(nullptr);

    auto *accept = new QPushButton(QStringLiteral("Принять"), this);
    accept->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отменить"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(buttons);
    resize(420, 380);
    connect(accept, &QPushButton::clicked, this, &TFormPickObject::take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every item gets a KindRole value above, so the check passes for any node that is
    // double-clicked.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, KindRole).isValid())
            take();
    });
}

void TFormPickObject::take()
{
    // An item that is current but not selected counts as no choice, and the previous kind and id
    // stay.
    if (const QTreeWidgetItem *item = m_tree->currentItem(); item && item->isSelected()) {
        m_kind = item->data(0, KindRole).toInt();
        m_id = item->data(0, IdRole).toInt();
    }
    accept();
}
