/*
 * Turns entries into table rows. relayout builds a flat list of items, group rows and entry rows,
 * in layout order. rebuildVisible then lists the positions of the items that are shown, skipping
 * the contents of collapsed groups, and view rows index that list. Each group item's end is the
 * index just past its last nested item, so a whole subtree can be skipped in one step. Lookup
 * tables map entry to item and item to shown row, and record numbers count entries in layout
 * order. Toggling one group inserts or removes rows; relayout and expandAll reset the model.
 */
#include "GroupedRowsModel.h"

#include <QFont>

int GroupedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant GroupedRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_visible.size())
        return {};
    // A view row maps to an item through m_visible.
    const int at = m_visible.at(index.row());
    const Item &item = m_items.at(at);
    if (role == GridRole::RowKind)
        return QVariant::fromValue(int(item.kind));
    if (role == GridRole::RecordNumber)
        return m_recordNumber.at(at);
    if (item.kind == GridRowKind::Entry)
        return entryData(item.entry, index.column(), role);
    switch (role) {
    case GridRole::GroupLevel:
        return item.level;
    case GridRole::GroupExpanded:
        // Collapsed state is kept by group key, so it survives a relayout unless expandGroups
        // clears it.
        return !m_collapsed.contains(item.key);
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return index.column() == captionColumn() ? QVariant(item.caption) : QVariant();
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant GroupedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section < 0 || section >= m_visible.size())
            return {};
        const int number = m_recordNumber.at(m_visible.at(section));
        // Group rows carry record number 0 and show an empty row indicator.
        return number > 0 ? QVariant(number) : QVariant(QString());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GroupedRowsModel::flags(const QModelIndex &index) const
{
    const int entry = entryAt(index.row());
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows can be selected but never edited.
    if (entry < 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return entryFlags(entry, index.column());
}

bool GroupedRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int entry = entryAt(index.row());
    if (entry < 0 || role != Qt::EditRole)
        return false;
    return setEntryData(entry, index.column(), value);
}

bool GroupedRowsModel::isGroupRow(int row) const
{
    return row >= 0 && row < m_visible.size() && m_items.at(m_visible.at(row)).kind == GridRowKind::Group;
}

int GroupedRowsModel::entryAt(int row) const
{
    if (row < 0 || row >= m_visible.size())
        return -1;
    return m_items.at(m_visible.at(row)).entry;
}

int GroupedRowsModel::rowOfEntry(int entry) const
{
    if (entry < 0 || entry >= m_itemOfEntry.size())
        return -1;
    // An entry hidden inside a collapsed group gives -1, because rebuildVisible leaves its slot at
    // -1.
    return m_visibleOfItem.at(m_itemOfEntry.at(entry));
}

bool GroupedRowsModel::isExpanded(int row) const
{
    return isGroupRow(row) && !m_collapsed.contains(m_items.at(m_visible.at(row)).key);
}

void GroupedRowsModel::setExpanded(int row, bool expanded)
{
    if (!isGroupRow(row) || isExpanded(row) == expanded)
        return;
    const int at = m_visible.at(row);
    const Item &group = m_items.at(at);
    // Rows under the group that are (or will be) shown: the nested groups' own collapsed state still counts.
    QList<int> under;
    // Example: a group at 0 with end 6, holding a collapsed group at 2 with end 5, yields items 1,
    // 2 and 5, which is three rows.
    for (int i = at + 1; i < group.end; ++i) {
        under << i;
        if (m_items.at(i).kind == GridRowKind::Group && m_collapsed.contains(m_items.at(i).key))
            i = m_items.at(i).end - 1;
    }
    if (expanded) {
        m_collapsed.remove(group.key);
        if (!under.isEmpty()) {
            // The shown rows go directly below the group row; the visible list is rebuilt between
            // the begin and end calls.
            beginInsertRows({}, row + 1, row + int(under.size()));
            rebuildVisible();
            endInsertRows();
        }
    } else {
        if (!under.isEmpty()) {
            beginRemoveRows({}, row + 1, row + int(under.size()));
            // The key is stored before the rebuild so that the rows disappear; an empty group only
            // records its state.
            m_collapsed.insert(group.key);
            rebuildVisible();
            endRemoveRows();
        } else {
            m_collapsed.insert(group.key);
        }
    }
    const QModelIndex caption = index(row, captionColumn());
    emit dataChanged(caption, caption, {GridRole::GroupExpanded});
}

void GroupedRowsModel::expandAll()
{
    if (m_collapsed.isEmpty())
        return;
    beginResetModel();
    m_collapsed.clear();
    rebuildVisible();
    endResetModel();
}

void GroupedRowsModel::setGroupingEnabled(bool on)
{
    if (m_grouping == on)
        return;
    m_grouping = on;
    relayout();
}

void GroupedRowsModel::relayout(bool expandGroups)
{
    beginResetModel();
    if (expandGroups)
        m_collapsed.clear();
    m_entryCount = entryCount();
    m_items.clear();
    if (m_grouping && m_entryCount > 0) {
        m_items = groupedLayout();
        // Each group ends where the next group of its level or an outer one begins.
        QList<int> open;
        for (int i = 0; i < m_items.size(); ++i) {
            const Item &item = m_items.at(i);
            if (item.kind == GridRowKind::Group) {
                while (!open.isEmpty() && m_items.at(open.last()).level >= item.level)
                    m_items[open.takeLast()].end = i;
                open << i;
            }
        }
        for (int g : open)
            m_items[g].end = int(m_items.size());
    } else {
        m_items.reserve(m_entryCount);
        for (int e = 0; e < m_entryCount; ++e)
            m_items.append(Item{GridRowKind::Entry, 0, e, {}, {}, 0});
    }
    m_itemOfEntry.fill(-1, m_entryCount);
    m_recordNumber.fill(0, m_items.size());
    int number = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        // Items whose entry is out of range get no lookup slot and no record number.
        if (item.kind == GridRowKind::Entry && item.entry >= 0 && item.entry < m_entryCount) {
            m_itemOfEntry[item.entry] = i;
            m_recordNumber[i] = ++number;
        }
    }
    rebuildVisible();
    endResetModel();
}

void GroupedRowsModel::entryChanged(int entry)
{
    const int row = rowOfEntry(entry);
    // The whole row is reported as changed; nothing is emitted when the entry is not shown.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GroupedRowsModel::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_items.size());
    m_visibleOfItem.fill(-1, m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        m_visibleOfItem[i] = int(m_visible.size());
        m_visible << i;
        const Item &item = m_items.at(i);
        // A collapsed group's contents are skipped by jumping to end - 1, so the loop's increment
        // lands on end.
        if (item.kind == GridRowKind::Group && m_collapsed.contains(item.key))
            i = item.end - 1;
    }
}
