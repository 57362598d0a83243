#pragma once

#include "WasteRow.h"

#include <QHash>
#include <QList>
#include <QVariant>

// Sums of quarterly rows grouped as the annual build groups them: one annual row per organization, code, name,
// class and target object. Texts compare as the database compares them (trailing blanks do not count, NULL
// equals NULL); each quantity is the exact decimal sum of the values present (so the order of the rows does not
// matter), rounded half to even to 3 decimals, and NULL when no row has a value.
class QuarterSums
{
public:
    // Adds a quarterly row; `row.objectId` names the annual object it goes to.
    void add(const WasteRow &row);
    // The groups in the order of their first row, ID_OBJECT set, graphs 7, 12 and 15 still the rounded sums.
    QList<WasteRow> rows() const;

private:
    struct Key
    {
        QVariant orgId, fkko, name, dangerClass;
        int objectId;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    struct Group
    {
        WasteRow first;
        std::array<Quantity, WasteGraph::Count> sums{};
        std::array<bool, WasteGraph::Count> present{};
    };

    QHash<Key, int> m_index;
    QList<Group> m_groups;
};
