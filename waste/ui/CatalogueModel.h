/*
 * A read-only table model over catalogue entries held by value in m_entries. setEntries takes a
 * whole list; views read rows through rowCount, data and headerData, and callers such as the
 * picker window fetch the entry behind a row with entry(row).
 */
#pragma once

#include "FkkoCatalogue.h"

#include <QAbstractTableModel>

// Rows of the waste catalogue as a search returned them: "Код", "Наименование".
class CatalogueModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setEntries(QList<FkkoCatalogue::Entry> entries);
    const QList<FkkoCatalogue::Entry> &entries() const { return m_entries; }
    const FkkoCatalogue::Entry *entry(int row) const;

private:
    QList<FkkoCatalogue::Entry> m_entries;
};
