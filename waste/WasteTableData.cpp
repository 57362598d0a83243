/*
 * Holds one table's loaded rows, an id-to-index map and footers, and applies typed cell entry to a
 * row. Entry checks the text, then tries the value on a copy posted through the row rules, so a
 * value that would push any graph past the limit leaves the row untouched.
 */
#include "WasteTableData.h"

int WasteTableData::indexOf(int id) const
{
    // Rows not yet stored have id 0 and are left out of the index, so they are never found here.
    return m_index.value(id, -1);
}

bool WasteTableData::enterText(int index, int graph, const QString &text, QString *refusal)
{
    if (!WasteGraph::isTypable(graph, m_table))
        return false;
    const NumberText::Entry entry = NumberText::checkSetText(text);
    if (entry.overLimit) {
        if (refusal)
            *refusal = beyondLimitText(graph);
        return false;
    }
    if (!entry.accepted)
        return false;
    // A value that would carry a computed graph beyond the limit is refused as well: the post could not store it.
    WasteRow changed = m_rows.at(index);
    changed.setGraph(graph, entry.value);
    if (const int beyond = graphBeyondLimitOnPost(changed, m_table)) {
        if (refusal)
            *refusal = beyondLimitText(beyond);
        return false;
    }
    // Written only after the copy passed, so a refusal never changes the row.
    m_rows[index].setGraph(graph, entry.value);
    return true;
}

void WasteTableData::setDangerClass(int index, int dangerClass)
{
    m_rows[index].dangerClass = dangerClass;
}

void WasteTableData::setRows(QList<WasteRow> rows)
{
    m_rows = std::move(rows);
    // setRows is what marks the table open, and the index is rebuilt to match the new rows.
    m_open = true;
    reindex();
}

void WasteTableData::reindex()
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id != 0)
            m_index.insert(m_rows.at(i).id, i);
}
