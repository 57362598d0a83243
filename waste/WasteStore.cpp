/*
 * Moves WasteRow values to and from "2TP" and "2TP_QUARTERS" through the Sql helper. columnsOf
 * fixes one column order, key first, which the select list, readRow, values and writeRow all walk
 * by position, so these must change together. Posting applies the row rules to a copy, refuses a
 * row beyond the quantity limit, draws an id from the table's generator when the row has none,
 * writes, and only then hands the copy back to the caller. writeComputed updates only graphs 7, 12
 * and 15 in batched blocks, and the footers are summed from the read rows rather than by the
 * engine.
 */
#include "WasteStore.h"

#include "Sql.h"

#include <QSqlRecord>

namespace WasteStore {

namespace {

// Double-quoted identifiers are matched exactly as written, so every name passed here is given in
// its stored upper case; "2TP" begins with a digit and could not be written unquoted.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// Columns in the order of the select lists below.
QStringList annualColumns()
{
    // The key stays first: writeRow's update skips the first column and uses it in the where
    // clause.
    QStringList c = {QStringLiteral("_ID_2TP"), QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"),
                     QStringLiteral("NAME"), QStringLiteral("FKKO"), QStringLiteral("DANGERCLASS")};
    c += WasteGraph::columns();
    // Annual list: 6 + 15 + 2 = 23 columns; readRow and values read and emit them in this order.
    c += {QStringLiteral("ID_DANGERGROUP"), QStringLiteral("ID_OBJECT")};
    return c;
}

QStringList quarterlyColumns()
{
    QStringList c = {QStringLiteral("_ID_2TPQ"), QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"),
                     QStringLiteral("QUARTER"), QStringLiteral("NAME"), QStringLiteral("FKKO"),
                     QStringLiteral("DANGERCLASS")};
    c += WasteGraph::columns();
    // ID_ROW precedes ID_OBJECTNV, matching readRow and values.
    c += {QStringLiteral("ID_DANGERGROUP"), QStringLiteral("ID_ROW"), QStringLiteral("ID_OBJECTNV")};
    return c;
}

const QStringList &columnsOf(WasteTable table)
{
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const QStringList annual = annualColumns();
    static const QStringList quarterly = quarterlyColumns();
    return table == WasteTable::Annual ? annual : quarterly;
}

QString selectList(WasteTable table)
{
    QStringList q;
    for (const QString &c : columnsOf(table))
        q.append(quoted(c));
    return q.join(QStringLiteral(", "));
}

QString text(const QVariant &v)
{
    // A NULL text becomes a null QString, which is how a missing FKKO is told apart from an empty
    // one.
    if (v.isNull())
        return QString();
    const QString s = v.toString();
    // An empty text is still a text, not NULL.
    return s.isNull() ? QStringLiteral("") : s;
}

int intOrZero(const QVariant &v)
{
    // A NULL id column becomes 0, the value WasteRow uses for none; values() turns a 0
    // organization or year back into NULL.
    return v.isNull() ? 0 : v.toInt();
}

std::optional<int> optInt(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<double> optDouble(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

QVariant bind(const std::optional<double> &v)
{
    return v ? QVariant(*v) : Sql::nullDouble();
}

QVariant bind(const std::optional<int> &v)
{
    return v ? QVariant(*v) : Sql::nullInt();
}

QVariant bindText(const QString &s)
{
    return s.isNull() ? Sql::nullText() : QVariant(s);
}

// A row beyond the limit is not written, and the row in memory stays as it was.
void refuseBeyondLimit(const WasteRow &row)
{
    if (const int graph = graphBeyondLimit(row))
        throw QuantityLimitError(beyondLimitText(graph));
}

// `i` walks the columns of columnsOf(table) by position; the quarterly table has QUARTER right
// after ID_YEAR, so every later index shifts by one.
WasteRow readRow(const QSqlQuery &q, WasteTable table)
{
    WasteRow r;
    int i = 0;
    r.id = intOrZero(q.value(i++));
    r.orgId = intOrZero(q.value(i++));
    r.yearId = intOrZero(q.value(i++));
    if (table == WasteTable::Quarterly)
        r.quarter = intOrZero(q.value(i++));
    r.name = text(q.value(i++));
    r.fkko = text(q.value(i++));
    r.dangerClass = optInt(q.value(i++));
    for (int g = 0; g < WasteGraph::Count; ++g)
        r.graphs[g] = optDouble(q.value(i++));
    r.dangerGroup = optInt(q.value(i++));
    if (table == WasteTable::Annual) {
        r.objectId = intOrZero(q.value(i++));
    } else {
        r.rowRef = optInt(q.value(i++));
        r.objectNvId = intOrZero(q.value(i++));
    }
    return r;
}

// Values in the order of columnsOf(table), the key first.
QVariantList values(const WasteRow &r, WasteTable table)
{
    // Only organization and year map 0 to NULL; objectId and objectNvId below are bound as their
    // numbers even when 0.
    QVariantList v = {r.id, r.orgId ? QVariant(r.orgId) : Sql::nullInt(), r.yearId ? QVariant(r.yearId) : Sql::nullInt()};
    if (table == WasteTable::Quarterly)
        v.append(r.quarter);
    v += {bindText(r.name), bindText(r.fkko), bind(r.dangerClass)};
    for (const auto &g : r.graphs)
        v.append(bind(g));
    v.append(bind(r.dangerGroup));
    if (table == WasteTable::Annual) {
        v.append(r.objectId);
    } else {
        v.append(bind(r.rowRef));
        v.append(r.objectNvId);
    }
    return v;
}

QList<WasteRow> rows(const QSqlDatabase &db, WasteTable table, const QString &where, const QVariantList &args)
{
    // `where` is pasted into the text and its placeholders bound from `args` in order; ordering by
    // the key gives rows in id order.
    QSqlQuery q = Sql::prepare(db, QStringLiteral("select %1 from %2 where %3 order by %4")
                                       .arg(selectList(table), quoted(tableName(table)), where, quoted(keyColumn(table))));
    Sql::run(q, args);
    QList<WasteRow> list;
    while (q.next())
        list.append(readRow(q, table));
    return list;
}

QHash<int, QString> names(const QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q = Sql::exec(db, sql, args);
    QHash<int, QString> map;
    while (q.next())
        map.insert(q.value(0).toInt(), q.value(1).toString());
    return map;
}

bool exists(const QSqlDatabase &db, WasteTable table, int id)
{
    // Existence is taken from whether the scalar came back as a valid value.
    return Sql::scalar(db, QStringLiteral("select 1 from %1 where %2 = ?").arg(quoted(tableName(table)), quoted(keyColumn(table))),
                       {id})
        .isValid();
}

void writeRow(const QSqlDatabase &db, WasteTable table, const WasteRow &row, bool insert)
{
    const QStringList &columns = columnsOf(table);
    const QString name = quoted(tableName(table));
    QVariantList v = values(row, table);
    if (insert) {
        QStringList cols, marks;
        // An insert names every column, the key included, so the row's id must already be set.
        for (const QString &c : columns) {
            cols.append(quoted(c));
            marks.append(QStringLiteral("?"));
        }
        Sql::exec(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(name, cols.join(u", "), marks.join(u", ")), v);
    } else {
        QStringList sets;
        // Starting at 1 leaves the key out of the set list; for the annual table that is 22
        // assignments.
        for (qsizetype i = 1; i < columns.size(); ++i)
            sets.append(quoted(columns.at(i)) + QStringLiteral(" = ?"));
        const QVariant key = v.takeFirst();
        // The key moves from the front of the values to the end, to fill the where clause's
        // placeholder after the 22 (annual) or 24 (quarterly) set values.
        v.append(key);
        Sql::exec(db, QStringLiteral("update %1 set %2 where %3 = ?").arg(name, sets.join(u", "), quoted(columns.first())), v);
    }
}

} // namespace

QString tableName(WasteTable table)
{
    return table == WasteTable::Annual ? QStringLiteral("2TP") : QStringLiteral("2TP_QUARTERS");
}

QString keyColumn(WasteTable table)
{
    return table == WasteTable::Annual ? QStringLiteral("_ID_2TP") : QStringLiteral("_ID_2TPQ");
}

QList<WasteRow> annualRows(const QSqlDatabase &db, int yearId, int objectId)
{
    if (objectId == 0)
        return rows(db, WasteTable::Annual, QStringLiteral("ID_YEAR = ?"), {yearId});
    return rows(db, WasteTable::Annual, QStringLiteral("ID_YEAR = ? and ID_OBJECT = ?"), {yearId, objectId});
}

QList<WasteRow> quarterlyRows(const QSqlDatabase &db, int yearId, int quarter)
{
    return rows(db, WasteTable::Quarterly, QStringLiteral("ID_YEAR = ? and QUARTER = ?"), {yearId, quarter});
}

std::optional<WasteRow> row(const QSqlDatabase &db, WasteTable table, int id)
{
    const QList<WasteRow> list = rows(db, table, quoted(keyColumn(table)) + QStringLiteral(" = ?"), {id});
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

void postAnnual(const QSqlDatabase &db, WasteRow &row, int currentOrgId, int currentYearId, bool loading)
{
    // While loading, no rules and no limit check: the row goes through write, which inserts or
    // updates by whether its id is stored.
    if (loading) {
        write(db, WasteTable::Annual, row);
        return;
    }
    // The rules and id work on a copy; if refuseBeyondLimit throws, the caller's row keeps its
    // values.
    WasteRow posted = row;
    applyAnnualPostRules(posted, currentOrgId, currentYearId);
    refuseBeyondLimit(posted);
    // Insert is chosen by id 0 alone here; a row that brings an id is always updated.
    const bool fresh = posted.id == 0;
    if (fresh)
        posted.id = Sql::nextId(db, QStringLiteral("GEN_ID_2TP"));
    writeRow(db, WasteTable::Annual, posted, fresh);
    row = posted;
}

void postQuarterly(const QSqlDatabase &db, WasteRow &row, bool loading)
{
    WasteRow posted = row;
    applyQuarterlyPostRules(posted, loading);
    // Bulk import is written without the limit check, and applyQuarterlyPostRules then skips
    // recalc.
    if (!loading)
        refuseBeyondLimit(posted);
    const bool fresh = posted.id == 0;
    if (fresh)
        posted.id = Sql::nextId(db, QStringLiteral("GEN_ID_2TPQ"));
    writeRow(db, WasteTable::Quarterly, posted, fresh);
    row = posted;
}

void write(const QSqlDatabase &db, WasteTable table, WasteRow &row)
{
    // Existence is checked before an id is drawn, so a row with id 0 always inserts.
    const bool insert = row.id == 0 || !exists(db, table, row.id);
    if (row.id == 0)
        row.id = Sql::nextId(db, table == WasteTable::Annual ? QStringLiteral("GEN_ID_2TP") : QStringLiteral("GEN_ID_2TPQ"));
    writeRow(db, WasteTable(table), row, insert);
}

void writeComputed(const QSqlDatabase &db, WasteTable table, const QList<const WasteRow *> &list)
{
    if (list.isEmpty())
        return;
    // Rows go in blocks of updates: one round trip per block rather than per row.
    constexpr int block = 64;
    // For count rows the block declares count groups of four parameters and one update per row;
    // e.g. count 2 declares k0, a0, b0, c0, k1, a1, b1, c1, bound in that order by the row values
    // below.
    const auto statement = [&](int count) {
        QStringList params, updates;
        for (int i = 0; i < count; ++i) {
            params.append(QStringLiteral("k%1 integer = ?, a%1 double precision = ?, b%1 double precision = ?, "
                                         "c%1 double precision = ?").arg(i));
            // The first arg call fills %1 to %5 and leaves %6 for the second, which puts the row
            // number into each parameter name.
            updates.append(QStringLiteral("update %1 set %2 = :a%6, %3 = :b%6, %4 = :c%6 where %5 = :k%6;")
                               .arg(quoted(tableName(table)), WasteGraph::column(7), WasteGraph::column(12),
                                    WasteGraph::column(15), quoted(keyColumn(table)))
                               .arg(i));
        }
        return QStringLiteral("execute block (%1) as begin %2 end").arg(params.join(u", "), updates.join(u' '));
    };
    Transaction t(db);
    // The full-size block statement is prepared once and reused; only the last, shorter block gets
    // its own. Example: 150 rows run the 64-row statement twice, then a 22-row statement.
    std::optional<QSqlQuery> full;
    for (qsizetype start = 0; start < list.size(); start += block) {
        const int count = int(std::min<qsizetype>(block, list.size() - start));
        std::optional<QSqlQuery> tail;
        if (count == block && !full)
            full = Sql::prepare(db, statement(count));
        else if (count != block)
            tail = Sql::prepare(db, statement(count));
        QSqlQuery &q = count == block ? *full : *tail;
        QVariantList values;
        values.reserve(count * 4);
        for (int i = 0; i < count; ++i) {
            const WasteRow *r = list.at(start + i);
            // Four values per row, in the order of the k, a, b, c parameters: key, then graphs 7,
            // 12 and 15, NULL kept.
            values += {r->id, bind(r->graph(7)), bind(r->graph(12)), bind(r->graph(15))};
        }
        Sql::run(q, values);
    }
    // All blocks are committed together.
    t.commit();
}

void remove(const QSqlDatabase &db, WasteTable table, int id)
{
    Sql::exec(db, QStringLiteral("delete from %1 where %2 = ?").arg(quoted(tableName(table)), quoted(keyColumn(table))), {id});
}

// The engine's SUM adds doubles in an order of its own; the footers are exact decimal sums of the stored rows.
WasteFooters annualFooters(const QSqlDatabase &db, int yearId, int objectId)
{
    return WasteFooters::compute(annualRows(db, yearId, objectId));
}

WasteFooters quarterlyFooters(const QSqlDatabase &db, int yearId, int quarter)
{
    return WasteFooters::compute(quarterlyRows(db, yearId, quarter));
}

int annualCodeCount(const QSqlDatabase &db, int yearId, const QString &code, int objectId)
{
    // A null code is searched as the empty text; since FKKO = '' does not match a stored NULL,
    // rows without a code are never counted.
    const QString fkko = code.isNull() ? QStringLiteral("") : code;
    if (objectId == 0)
        return Sql::scalar(db, QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ? and FKKO = ?"), {yearId, fkko}).toInt();
    return Sql::scalar(db, QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ? and FKKO = ? and ID_OBJECT = ?"),
                       {yearId, fkko, objectId})
        .toInt();
}

int quarterlyCodeCount(const QSqlDatabase &db, int yearId, const QString &code, int quarter)
{
    const QString fkko = code.isNull() ? QStringLiteral("") : code;
    return Sql::scalar(db, QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_YEAR = ? and FKKO = ? and QUARTER = ?"),
                       {yearId, fkko, quarter})
        .toInt();
}

QHash<int, QString> objectNames(const QSqlDatabase &db, int yearId)
{
    // "_ID_OBJECT" is quoted because it begins with an underscore.
    return names(db, QStringLiteral("select \"_ID_OBJECT\", NAME from OBJECTS where ID_YEAR = ?"), {yearId});
}

QHash<int, QString> objectNvNames(const QSqlDatabase &db, int yearId, int quarter)
{
    return names(db, QStringLiteral("select \"_ID_OBJECTNV\", NAMENV from OBJECTSNV where ID_YEAR = ? and QUARTER = ?"),
                 {yearId, quarter});
}

int objectCount(const QSqlDatabase &db, int yearId)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ?"), {yearId}).toInt();
}

} // namespace WasteStore
