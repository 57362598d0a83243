/*
 * Feeds a QuarterlyTable into the grouped grid: each table group becomes a level-0 group row with
 * its entries at level 1. Posting and group keys go to the table, with the working database taken
 * from TDM.
 */
#include "QuarterlyGridModel.h"

#include "QuarterlyTable.h"
#include "TDM.h"

QuarterlyGridModel::QuarterlyGridModel(QuarterlyTable &table, TDM &dm, Messenger &messenger, QObject *parent)
    : WasteGridModel(table, messenger, parent), m_dm(dm)
{
}

QuarterlyTable &QuarterlyGridModel::quarterly() const
{
    return static_cast<QuarterlyTable &>(m_table);
}

QList<GroupedRowsModel::Item> QuarterlyGridModel::groupedLayout() const
{
    QList<Item> items;
    items.reserve(m_table.rowCount() + 16);
    for (const WasteTableData::Group &group : quarterly().groups()) {
        // The key drops the trailing " [" part, so a collapsed group stays collapsed when its
        // count changes. Without " [" the whole caption is kept.
        const QString key = group.caption.left(group.caption.lastIndexOf(QLatin1String(" [")));
        items.append(Item{GridRowKind::Group, 0, -1, group.caption, key, 0});
        for (int entry : group.rows)
            items.append(Item{GridRowKind::Entry, 1, entry, {}, {}, 0});
    }
    return items;
}

void QuarterlyGridModel::postEntry(int entry)
{
    quarterly().post(m_dm.working(), entry);
}

QString QuarterlyGridModel::groupKeyOf(int entry) const
{
    return quarterly().objectNvName(m_table.row(entry));
}
