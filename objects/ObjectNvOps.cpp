/*
 * Reads and writes rows of ObjectsNV as ObjectNv values. columns() builds one select list that
 * list and load share, and fromQuery reads that list by position. storeFlags rewrites only the
 * nine flag columns of a single row.
 */
#include "ObjectNvOps.h"

#include "Sql.h"
#include "TDM.h"

namespace {

QString columns()
{
    // The seven fixed columns come first, so fromQuery finds flag f at 7 + f; the flags follow in
    // enum order.
    QString out = QStringLiteral("\"_ID_OBJECTNV\", ID_YEAR, QUARTER, ID_NV, NAMENV, NAME, ADDRESS");
    for (int f = 0; f < NvFlags::Count; ++f)
        out += QStringLiteral(", ") + NvFlags::column(NvFlags::Flag(f));
    return out;
}

ObjectNv fromQuery(const QSqlQuery &q)
{
    ObjectNv o;
    o.id = q.value(0).toInt();
    o.yearId = q.value(1).toInt();
    o.quarter = q.value(2).toInt();
    // Kept as a QVariant, so a NULL link stays NULL.
    o.idNv = q.value(3);
    o.nameNv = q.value(4).toString();
    o.name = q.value(5).toString();
    o.address = q.value(6).toString();
    for (int f = 0; f < NvFlags::Count; ++f)
        o.flags.values[f] = NvFlags::fromText(q.value(7 + f).toString());
    return o;
}

} // namespace

namespace ObjectNvOps {

QList<ObjectNv> list(TDM &dm, int yearId, int quarter)
{
    QList<ObjectNv> out;
    QSqlQuery q = Sql::exec(dm.working(),
                            QStringLiteral("select %1 from ObjectsNV where ID_Year = ? and Quarter = ? order by \"_ID_OBJECTNV\"")
                                .arg(columns()),
                            {yearId, quarter});
    while (q.next())
        out.append(fromQuery(q));
    return out;
}

std::optional<ObjectNv> load(TDM &dm, int objectNvId)
{
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select %1 from ObjectsNV where \"_ID_OBJECTNV\" = ?").arg(columns()),
                            {objectNvId});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

void storeFlags(TDM &dm, int objectNvId, const NvFlags &flags)
{
    QString sets;
    QVariantList values;
    for (int f = 0; f < NvFlags::Count; ++f) {
        // Each flag's column and its value are added in the same pass, which keeps placeholders
        // and values in step. The row id is bound last, for the where clause.
        sets += (f ? QStringLiteral(", ") : QString()) + NvFlags::column(NvFlags::Flag(f)) + QStringLiteral(" = ?");
        values.append(NvFlags::text(flags.values[f]));
    }
    values.append(objectNvId);
    Sql::exec(dm.working(), QStringLiteral("update ObjectsNV set %1 where \"_ID_OBJECTNV\" = ?").arg(sets), values);
}

} // namespace ObjectNvOps
