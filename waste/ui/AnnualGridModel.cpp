/*
 * Adapts an annual table to the grouped waste grid. groupedLayout turns the table's object groups
 * into a three-level list: object headers, class headers under each object, and entry rows under
 * each class. groupKeyOf builds a key for a single entry from its object name and danger class.
 * Edits go back through the table with the working database and the current selection. Cells are
 * tinted while the table shows the whole organization.
 */
#include "AnnualGridModel.h"

#include "AnnualTable.h"
#include "TDM.h"
#include "WasteSelection.h"

AnnualGridModel::AnnualGridModel(AnnualTable &table, TDM &dm, Messenger &messenger, const WasteSelection &selection,
                                 QObject *parent)
    : WasteGridModel(table, messenger, parent), m_dm(dm), m_selection(selection)
{
}

AnnualTable &AnnualGridModel::annual() const
{
    return static_cast<AnnualTable &>(m_table);
}

QList<GroupedRowsModel::Item> AnnualGridModel::groupedLayout() const
{
    QList<Item> items;
    // The extra 64 slots leave room for the object and class header items added on top of the
    // entry rows.
    items.reserve(m_table.rowCount() + 64);
    const QChar separator(0x1f);
    for (const AnnualTable::ObjectGroup &object : annual().groups()) {
        items.append(Item{GridRowKind::Group, 0, -1, object.objectName, object.objectName, 0});
        for (const WasteTableData::Group &cls : object.classes) {
            // Drops the caption's trailing " [...]" part: "Class 3 [12]" gives "Class 3". With no
            // " [", lastIndexOf returns -1 and left(-1) keeps the whole caption.
            const QString classKey = cls.caption.left(cls.caption.lastIndexOf(QLatin1String(" [")));
            items.append(Item{GridRowKind::Group, 1, -1, cls.caption, object.objectName + separator + classKey, 0});
            for (int entry : cls.rows)
                items.append(Item{GridRowKind::Entry, 2, entry, {}, {}, 0});
        }
    }
    return items;
}

void AnnualGridModel::postEntry(int entry)
{
    annual().post(m_dm.working(), entry, m_selection);
}

QString AnnualGridModel::groupKeyOf(int entry) const
{
    const WasteRow &row = m_table.row(entry);
    // A row without a danger class gets -1 in its key, so all such rows of an object share one
    // key.
    return annual().objectName(row) + QChar(0x1f) + QString::number(row.dangerClass.value_or(-1));
}

bool AnnualGridModel::isTinted() const
{
    return annual().isWholeOrganization();
}
