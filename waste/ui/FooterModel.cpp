/*
 * A flat table model of text rows whose column count is fixed at construction; every column starts
 * right and vertically centred, and at most one row index is drawn bold.
 */
#include "FooterModel.h"

#include <QFont>

FooterModel::FooterModel(int columnCount, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columnCount), m_alignments(columnCount, Qt::AlignRight | Qt::AlignVCenter)
{
}

int FooterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FooterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant FooterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // QStringList::value gives an empty string past the row's end, so short rows show blanks.
        return m_rows.at(index.row()).value(index.column());
    case Qt::FontRole:
        // m_boldRow stays -1 until setBoldRow is called, so no row matches it.
        if (index.row() == m_boldRow) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignments.value(index.column()));
    default:
        return {};
    }
}

QVariant FooterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section)
    Q_UNUSED(orientation)
    Q_UNUSED(role)
    return {};
}

void FooterModel::setRows(const QList<QStringList> &rows)
{
    // Same non-zero row count: rows are swapped and one dataChanged covers the grid, so views keep
    // their selection and scroll; any other count, or an empty list, resets the model.
    if (rows.size() == m_rows.size() && !rows.isEmpty()) {
        m_rows = rows;
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, m_columns - 1));
        return;
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FooterModel::setAlignment(int column, Qt::Alignment alignment)
{
    // Out-of-range columns are ignored.
    if (column >= 0 && column < m_alignments.size())
        m_alignments[column] = alignment;
}
