#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// Rows of texts under a grid, column for column (the totals of a waste grid); one row may be drawn in bold.
class FooterModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit FooterModel(int columnCount, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Each row as texts by column (missing texts are empty).
    void setRows(const QList<QStringList> &rows);
    const QList<QStringList> &rows() const { return m_rows; }
    void setBoldRow(int row) { m_boldRow = row; }
    // Alignment of a column's texts (numbers right, labels left).
    void setAlignment(int column, Qt::Alignment alignment);

private:
    int m_columns;
    int m_boldRow = -1;
    QList<QStringList> m_rows;
    QList<Qt::Alignment> m_alignments;
};
