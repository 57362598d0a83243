#pragma once

#include "NumberText.h"
#include "WasteFooters.h"
#include "WasteRow.h"

#include <QHash>
#include <QList>

// A loaded waste table as plain data: the rows in id order, the names of their objects and the footers. A grid
// model sits on top; what happens on entry and post lives here.
class WasteTableData
{
public:
    // One group row of the grid and the row indexes under it.
    struct Group
    {
        QString caption;
        QList<int> rows;
    };

    explicit WasteTableData(WasteTable table) : m_table(table) {}

    WasteTable table() const { return m_table; }
    bool isOpen() const { return m_open; }
    const QList<WasteRow> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const WasteRow &row(int index) const { return m_rows.at(index); }
    // Row index of an id, or -1.
    int indexOf(int id) const;

    const WasteFooters &footers() const { return m_footers; }
    // updateFooters / updateFootersQuarters: recomputed from the loaded rows.
    void updateFooters() { m_footers = WasteFooters::compute(m_rows); }

    // Typing `text` into a graph cell of a row (the cell entry of both grids). False when the text is ignored: the
    // cell keeps its value. The row is not posted; computed graphs and graph 1 of the quarterly table refuse. A
    // number beyond the limit of a quantity, or one that would carry a computed graph beyond it, is refused too,
    // with what to tell the user in *refusal.
    bool enterText(int index, int graph, const QString &text, QString *refusal = nullptr);
    void setDangerClass(int index, int dangerClass);
    // The row in memory, for callers that fill several fields before a post.
    WasteRow &editRow(int index) { return m_rows[index]; }

protected:
    void setRows(QList<WasteRow> rows);

    WasteTable m_table;
    bool m_open = false;
    QList<WasteRow> m_rows;
    WasteFooters m_footers;
    QHash<int, int> m_index; // id -> row index, rebuilt when rows move
    void reindex();
};
