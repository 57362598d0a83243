#pragma once

#include "GridRoles.h"

#include <QAbstractTableModel>
#include <QSet>

// A table of entry rows shown under group rows that expand and collapse. Subclasses supply the entries and, while
// grouping is on, the order of groups and entries; this class keeps the rows the view sees.
class GroupedRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // One line of the grouped layout: a group row (caption, level) or an entry (index into the subclass's data).
    struct Item
    {
        GridRowKind kind = GridRowKind::Entry;
        int level = 0;
        int entry = -1;
        QString caption;
        QString key; // identifies a group across relayouts (its collapsed state sticks to it)
        int end = 0; // groups: layout index just past the last item under the group
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    bool isGroupRow(int row) const;
    // Entry shown in a row, or -1 for a group row or a row out of range.
    int entryAt(int row) const;
    // Row showing an entry, or -1 when it is inside a collapsed group or unknown.
    int rowOfEntry(int entry) const;
    int entryRowCount() const { return m_entryCount; }

    bool isExpanded(int row) const;
    void setExpanded(int row, bool expanded);
    void toggleExpanded(int row) { setExpanded(row, !isExpanded(row)); }
    void expandAll();

    bool isGroupingEnabled() const { return m_grouping; }
    void setGroupingEnabled(bool on);

    // Column where group captions are shown.
    virtual int captionColumn() const { return 0; }

protected:
    virtual int entryCount() const = 0;
    virtual QVariant entryData(int entry, int column, int role) const = 0;
    virtual bool setEntryData(int entry, int column, const QVariant &value) { Q_UNUSED(entry) Q_UNUSED(column) Q_UNUSED(value) return false; }
    virtual Qt::ItemFlags entryFlags(int entry, int column) const { Q_UNUSED(entry) Q_UNUSED(column) return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
    // The layout while grouping is on: every group row followed by what lies under it, nested by level.
    virtual QList<Item> groupedLayout() const = 0;

    // Rebuild rows after the entries or their grouping changed (a model reset). Collapsed groups stay collapsed
    // unless `expandGroups`.
    void relayout(bool expandGroups = false);
    // Repaint one entry's row.
    void entryChanged(int entry);

private:
    void rebuildVisible();

    bool m_grouping = true;
    int m_entryCount = 0;
    QList<Item> m_items;
    QList<int> m_visible;        // layout index of each shown row
    QList<int> m_visibleOfItem;  // shown row of each layout item, -1 when hidden
    QList<int> m_itemOfEntry;    // layout index of each entry
    QList<int> m_recordNumber;   // display-order number of each layout item (entries only)
    QSet<QString> m_collapsed;
};
