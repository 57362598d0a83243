/*
 * Groups quarterly rows under a Key of normalized texts and ids. m_index maps each key to its
 * place in m_groups, so the groups keep the order of their first row while their sums grow as rows
 * arrive.
 */
#include "QuarterSums.h"


namespace {

// A text as the database compares it: trailing blanks dropped; NULL stays apart from every text.
QVariant textKey(const QString &text)
{
    if (text.isNull())
        return QVariant();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return QVariant(text.left(end));
}

QVariant intKey(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

size_t qHash(const QuarterSums::Key &key, size_t seed)
{
    // The isNull flags go into the hash because a NULL text and an empty text give the same
    // toString. With them, keys that compare as different also hash apart.
    return qHashMulti(seed, key.orgId.toInt(), key.fkko.toString(), key.name.toString(), key.dangerClass.toInt(), key.objectId,
                      key.fkko.isNull(), key.name.isNull());
}

void QuarterSums::add(const WasteRow &row)
{
    // An org id of 0 is treated as NULL.
    const Key key{row.orgId ? QVariant(row.orgId) : QVariant(), textKey(row.fkko), textKey(row.name), intKey(row.dangerClass), row.objectId};
    auto it = m_index.constFind(key);
    int index;
    if (it == m_index.constEnd()) {
        index = int(m_groups.size());
        m_index.insert(key, index);
        // The first row of a group supplies the fields that are not summed, and rows() copies them
        // out.
        m_groups.append(Group{row, {}, {}});
    } else {
        index = it.value();
    }
    Group &g = m_groups[index];
    for (int i = 0; i < WasteGraph::Count; ++i)
        if (row.graphs[i]) {
            g.sums[i] += Quantity::fromDouble(*row.graphs[i]);
            g.present[i] = true;
        }
}

QList<WasteRow> QuarterSums::rows() const
{
    QList<WasteRow> out;
    out.reserve(m_groups.size());
    for (const Group &g : m_groups) {
        // The id is not copied from any quarterly row.
        WasteRow r;
        r.orgId = g.first.orgId;
        r.yearId = g.first.yearId;
        r.name = g.first.name;
        r.fkko = g.first.fkko;
        r.dangerClass = g.first.dangerClass;
        r.objectId = g.first.objectId;
        for (int i = 0; i < WasteGraph::Count; ++i)
            if (g.present[i])
                r.graphs[i] = g.sums[i].rounded(3).toDouble();
        out.append(r);
    }
    return out;
}
