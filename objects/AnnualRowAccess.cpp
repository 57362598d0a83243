/*
 * Maps rows of "2TP" to WasteRow and back. selectColumns fixes the column order, fromQuery reads
 * by that position, and post writes the same fields by name. rows and row share one select list,
 * so both build their rows the same way. post runs the annual before-post rules on the caller's
 * row before writing it, so the caller also sees whatever the rules changed.
 */
#include "AnnualRowAccess.h"

#include "Sql.h"

namespace {

QString selectColumns()
{
    // fromQuery reads the first eight columns by position 0 to 7 and graph g at 7 + g, so any
    // change here must move those indexes too.
    return QStringLiteral("\"_ID_2TP\", ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, ID_DANGERGROUP, ID_OBJECT, ")
        + WasteGraph::columns().join(QStringLiteral(", "));
}

std::optional<int> optionalInt(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QVariant bindInt(const std::optional<int> &v)
{
    return v ? QVariant(*v) : Sql::nullInt();
}

QVariant bindDouble(const std::optional<double> &v)
{
    return v ? QVariant(*v) : Sql::nullDouble();
}

WasteRow fromQuery(const QSqlQuery &q)
{
    WasteRow r;
    r.id = q.value(0).toInt();
    r.orgId = q.value(1).toInt();
    r.yearId = q.value(2).toInt();
    r.name = q.value(3).toString();
    // Keeps NULL and empty apart: a NULL code stays a null QString, and a non-null value is never
    // left null. A stored empty code therefore reads back as empty, not as NULL, and post writes
    // only a null code back as NULL.
    r.fkko = q.value(4).isNull() ? QString() : (q.value(4).toString().isNull() ? QString(QLatin1String("")) : q.value(4).toString());
    r.dangerClass = optionalInt(q.value(5));
    r.dangerGroup = optionalInt(q.value(6));
    r.objectId = q.value(7).toInt();
    for (int g = 1; g <= WasteGraph::Count; ++g) {
        const QVariant v = q.value(7 + g);
        r.setGraph(g, v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
    return r;
}

} // namespace

QList<WasteRow> AnnualRowAccess::rows(int yearId, int objectId)
{
    QList<WasteRow> out;
    QSqlQuery q = objectId == 0
        ? Sql::exec(m_db, QStringLiteral("select %1 from \"2TP\" where ID_YEAR = ? order by \"_ID_2TP\"").arg(selectColumns()), {yearId})
        : Sql::exec(m_db,
                    QStringLiteral("select %1 from \"2TP\" where ID_YEAR = ? and ID_OBJECT = ? order by \"_ID_2TP\"").arg(selectColumns()),
                    {yearId, objectId});
    while (q.next())
        out.append(fromQuery(q));
    return out;
}

std::optional<WasteRow> AnnualRowAccess::row(int id)
{
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("select %1 from \"2TP\" where \"_ID_2TP\" = ?").arg(selectColumns()), {id});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

void AnnualRowAccess::post(WasteRow &row, int currentOrgId, int currentYearId)
{
    applyAnnualPostRules(row, currentOrgId, currentYearId);
    // The update is prepared on the first post and kept in m_update, so later posts on the same
    // object only bind values and run.
    if (!m_update) {
        QString sets = QStringLiteral("ID_ORG = ?, ID_YEAR = ?, NAME = ?, FKKO = ?, DANGERCLASS = ?, ID_DANGERGROUP = ?, ID_OBJECT = ?");
        for (const QString &c : WasteGraph::columns())
            sets += QStringLiteral(", ") + c + QStringLiteral(" = ?");
        m_update = Sql::prepare(m_db, QStringLiteral("update \"2TP\" set %1 where \"_ID_2TP\" = ?").arg(sets));
    }
    // The values follow the order of `sets`: the seven fixed columns, then graphs 1 to Count, then
    // the row id for the where clause.
    QVariantList values{row.orgId, row.yearId, row.name, row.fkko.isNull() ? Sql::nullText() : QVariant(row.fkko),
                        bindInt(row.dangerClass), bindInt(row.dangerGroup), row.objectId};
    for (int g = 1; g <= WasteGraph::Count; ++g)
        values.append(bindDouble(row.graph(g)));
    values.append(row.id);
    Sql::run(*m_update, values);
}
