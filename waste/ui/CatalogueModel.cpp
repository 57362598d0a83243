/*
 * A flat two-column list model over FKKO catalogue entries: column 0 shows the code and column 1
 * the name, with the same text as tooltip. setEntries replaces the whole list inside a model
 * reset.
 */
#include "CatalogueModel.h"

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CatalogueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range rows, and roles other than display and tooltip, give an empty
    // QVariant.
    if (!index.isValid() || index.row() >= m_entries.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const FkkoCatalogue::Entry &e = m_entries.at(index.row());
    return index.column() == 0 ? e.fkko : e.name;
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Код") : QStringLiteral("Наименование");
}

void CatalogueModel::setEntries(QList<FkkoCatalogue::Entry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

const FkkoCatalogue::Entry *CatalogueModel::entry(int row) const
{
    // Gives null for a row out of range. The pointer points into m_entries, so it holds only until
    // the next setEntries.
    return row >= 0 && row < m_entries.size() ? &m_entries.at(row) : nullptr;
}
