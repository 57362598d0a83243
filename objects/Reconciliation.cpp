/*
 * Compares the annual "2TP" table of a year with two sources. Graph 1 is checked against the
 * previous year's closing graph (OnEndPeriod) by code and class. Graphs 2 to 14 are checked
 * against the "2TP_QUARTERS" rows, rebuilt as the annual build would write them. Each side is
 * gathered into Entries keyed by keyText, and each compare walks both sides so that keys missing
 * on either side are reported too.
 */
#include "Reconciliation.h"

#include "CarryOver.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteRow.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

using Reconciliation::Difference;
using Reconciliation::Kind;

// Graphs compared between the annual table and the quarters.
constexpr int FirstGraph = 2;
constexpr int LastGraph = 14;
using Sums = std::array<Quantity, WasteGraph::Count + 1>; // index = graph number

// A text as the database compares it: trailing blanks do not count. NULL counts as the empty text.
QString trimmedRight(const QVariant &v)
{
    // NULL reads as "" here, unlike in QuarterSums, so a NULL and an empty code or name fall into
    // one entry.
    QString s = v.toString();
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    s.truncate(end);
    return s;
}

Quantity quantity(const QVariant &v)
{
    return v.isNull() ? Quantity() : Quantity::fromDouble(v.toDouble());
}

QString keyText(const QString &fkko, int dangerClass, const QString &name = QString())
{
    // The parts are joined with a control character, so "1"+"23" and "12"+"3" stay different keys.
    // The function is called without a name for the code-and-class keys.
    return fkko + QChar(0x1F) + QString::number(dangerClass) + QChar(0x1F) + name;
}

struct Entry
{
    QString fkko;
    int dangerClass = 0;
    QString name;
    Sums sums{};
    QList<int> annualRows;
};

// Entries by key, in the order of their first row.
class Entries
{
public:
    // Returns the entry for `key`, or appends one that takes this code, class and name, so only
    // the first row's texts are kept. The returned reference is valid only until the next append
    // to the same Entries.
    Entry &at(const QString &fkko, int dangerClass, const QString &name, const QString &key)
    {
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return m_entries[it.value()];
        m_index.insert(key, int(m_entries.size()));
        m_entries.append(Entry{fkko, dangerClass, name, {}, {}});
        return m_entries.last();
    }
    const Entry *find(const QString &key) const
    {
        auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &m_entries.at(it.value());
    }
    const QList<Entry> &all() const { return m_entries; }

private:
    QHash<QString, int> m_index;
    QList<Entry> m_entries;
};

struct AnnualSide
{
    Entries byCodeClass;        // graph 1 summed
    Entries byCodeNameClass;    // graphs 2..14 summed
};

AnnualSide annualSide(const QSqlDatabase &db, int yearId)
{
    AnnualSide side;
    QStringList columns;
    for (int g = 1; g <= LastGraph; ++g)
        columns << WasteGraph::column(g);
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select \"_ID_2TP\", FKKO, DANGERCLASS, NAME, %1 from \"2TP\" where ID_YEAR = ? "
                                           "order by \"_ID_2TP\"")
                                .arg(columns.join(QStringLiteral(", "))),
                            {yearId});
    q.setForwardOnly(true);
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString fkko = trimmedRight(q.value(1));
        // A NULL class reads as 0 and is grouped with class 0.
        const int dangerClass = q.value(2).toInt();
        const QString name = trimmedRight(q.value(3));
        // The year entry ignores the name, because graph 1 is matched to the previous year by code
        // and class only. The full entry keeps the name for the quarterly compare.
        Entry &year = side.byCodeClass.at(fkko, dangerClass, name, keyText(fkko, dangerClass));
        year.sums[1] += quantity(q.value(4));
        year.annualRows << id;
        Entry &full = side.byCodeNameClass.at(fkko, dangerClass, name, keyText(fkko, dangerClass, name));
        for (int g = FirstGraph; g <= LastGraph; ++g)
            full.sums[g] += quantity(q.value(3 + g));
        full.annualRows << id;
    }
    return side;
}

Entries previousClosing(const QSqlDatabase &db, int previousYearId)
{
    Entries out;
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select FKKO, DANGERCLASS, NAME, %1 from \"2TP\" where ID_YEAR = ? order by \"_ID_2TP\"")
                                .arg(WasteGraph::column(WasteGraph::OnEndPeriod)),
                            {previousYearId});
    q.setForwardOnly(true);
    while (q.next()) {
        const QString fkko = trimmedRight(q.value(0));
        const int dangerClass = q.value(1).toInt();
        // Rows of the previous year with the same code and class are summed, whatever their names.
        out.at(fkko, dangerClass, trimmedRight(q.value(2)), keyText(fkko, dangerClass)).sums[WasteGraph::OnEndPeriod] +=
            quantity(q.value(3));
    }
    return out;
}

// Adds one row as the annual build writes it: round(sum, 3) of every entered graph, graphs 7 and 12 computed from
// those rounded values.
void addBuilt(Entry &total, const Sums &group)
{
    Sums r{};
    for (int g = FirstGraph; g <= LastGraph; ++g)
        if (!WasteGraph::isComputed(g))
            r[g] = group[g].rounded(3);
    r[WasteGraph::ToOtherOrgTotal] = r[8] + r[9] + r[10] + r[11];
    r[WasteGraph::OnOwnObjectsTotal] = r[13] + r[14];
    for (int g = FirstGraph; g <= LastGraph; ++g)
        total.sums[g] += r[g];
}

// Name and address of an object of negative impact as the split build tells objects apart.
QString objectKey(const QVariant &name, const QVariant &address)
{
    // NULL and a present value get different markers, so an object with a NULL address is told
    // apart from one with an empty address.
    const auto part = [](const QVariant &v) { return v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + trimmedRight(v); };
    return part(name) + QLatin1Char('\n') + part(address);
}

// The quarterly tables as the annual build would write them, summed over the objects. Whether the build split the
// rows by object changes which rows are summed before rounding, so both are kept. False when the year has none.
bool quarterSide(const QSqlDatabase &db, int yearId, Entries &unsplit, Entries &split)
{
    QHash<int, QString> targetOfNv;
    {
        QSqlQuery q = Sql::exec(db, QStringLiteral("select \"_ID_OBJECTNV\", NAME, ADDRESS from OBJECTSNV where ID_YEAR = ?"), {yearId});
        while (q.next())
            targetOfNv.insert(q.value(0).toInt(), objectKey(q.value(1), q.value(2)));
    }
    // The computed graphs are left out of the query, because addBuilt derives them.
    const QList<int> entered{2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14};
    QStringList columns;
    for (int g : entered)
        columns << WasteGraph::column(g);
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select FKKO, DANGERCLASS, NAME, ID_OBJECTNV, %1 from \"2TP_QUARTERS\" where ID_YEAR = ? "
                                           "order by \"_ID_2TPQ\"")
                                .arg(columns.join(QStringLiteral(", "))),
                            {yearId});
    q.setForwardOnly(true);
    // Exact sums per key, and per key and target object.
    Entries whole;
    Entries perObject;
    bool any = false;
    while (q.next()) {
        any = true;
        const QString fkko = trimmedRight(q.value(0));
        const int dangerClass = q.value(1).toInt();
        const QString name = trimmedRight(q.value(2));
        const QString key = keyText(fkko, dangerClass, name);
        // Rows without an object of negative impact of the year go to "Ручной ввод".
        const QString target = targetOfNv.value(q.value(3).toInt(), QStringLiteral("\x03"));
        Entry &w = whole.at(fkko, dangerClass, name, key);
        // Both entries receive every value: whole holds each key's total, and perObject holds its
        // part for each target.
        Entry &p = perObject.at(fkko, dangerClass, name, key + QChar(0x1E) + target);
        for (int i = 0; i < entered.size(); ++i) {
            const Quantity v = quantity(q.value(4 + i));
            w.sums[entered[i]] += v;
            p.sums[entered[i]] += v;
        }
    }
    for (const Entry &w : whole.all())
        addBuilt(unsplit.at(w.fkko, w.dangerClass, w.name, keyText(w.fkko, w.dangerClass, w.name)), w.sums);
    // Each per-object part is rounded on its own before it is added, so the split total can differ
    // from the unsplit one by rounding. Both maps end up with the same keys.
    for (const Entry &p : perObject.all())
        addBuilt(split.at(p.fkko, p.dangerClass, p.name, keyText(p.fkko, p.dangerClass, p.name)), p.sums);
    // A year whose quarterly rows are all zero or NULL still counts as having rows.
    return any;
}

void compareYears(const AnnualSide &annual, const Entries &previous, QList<Difference> &out)
{
    const auto differs = [](const Quantity &a, const Quantity &b) {
        const Quantity::Raw d = (a - b).raw();
        // Differences within yearTolerance raw units are not reported.
        return d > Reconciliation::yearTolerance || d < -Reconciliation::yearTolerance;
    };
    for (const Entry &e : annual.byCodeClass.all()) {
        const Entry *p = previous.find(keyText(e.fkko, e.dangerClass));
        Difference d{Kind::Year, e.fkko, e.dangerClass, e.name, 1, e.sums[1], std::nullopt, e.annualRows};
        if (p)
            d.other = p->sums[WasteGraph::OnEndPeriod];
        // A code and class missing from the previous year are compared against an empty Quantity,
        // so a zero graph 1 is not listed.
        if (differs(e.sums[1], d.other.value_or(Quantity())))
            out << d;
    }
    for (const Entry &p : previous.all()) {
        // Closing amounts whose code and class have no annual row are listed with no annual value.
        if (annual.byCodeClass.find(keyText(p.fkko, p.dangerClass)))
            continue;
        const Quantity closing = p.sums[WasteGraph::OnEndPeriod];
        if (differs(Quantity(), closing))
            out << Difference{Kind::Year, p.fkko, p.dangerClass, p.name, 1, std::nullopt, closing, {}};
    }
}

void compareQuarters(const AnnualSide &annual, const Entries &unsplit, const Entries &split, QList<Difference> &out)
{
    for (const Entry &a : annual.byCodeNameClass.all()) {
        const QString key = keyText(a.fkko, a.dangerClass, a.name);
        const Entry *u = unsplit.find(key);
        if (!u) {
            // A key missing from the quarters lists each nonzero graph. When all of its graphs are
            // zero, it is still listed once, with graph 0.
            bool listed = false;
            for (int g = FirstGraph; g <= LastGraph; ++g)
                if (!a.sums[g].isZero()) {
                    out << Difference{Kind::Quarters, a.fkko, a.dangerClass, a.name, g, a.sums[g], std::nullopt, a.annualRows};
                    listed = true;
                }
            if (!listed)
                out << Difference{Kind::Quarters, a.fkko, a.dangerClass, a.name, 0, Quantity(), std::nullopt, a.annualRows};
            continue;
        }
        const Entry *s = split.find(key);
        for (int g = FirstGraph; g <= LastGraph; ++g) {
            const Quantity value = a.sums[g];
            const Quantity byWhole = u->sums[g];
            // split holds every key that unsplit holds, since both are filled from the same rows,
            // so s is found whenever u is.
            const Quantity byObject = s->sums[g];
            // A value equal to either build is accepted, because either build may have produced
            // the table.
            if (value == byWhole || value == byObject)
                continue;
            // The build nearer to the table is the one it came from.
            const auto distance = [&value](const Quantity &q) { const Quantity::Raw d = (value - q).raw(); return d < 0 ? -d : d; };
            // Ties go to the unsplit build.
            const Quantity other = distance(byObject) < distance(byWhole) ? byObject : byWhole;
            out << Difference{Kind::Quarters, a.fkko, a.dangerClass, a.name, g, value, other, a.annualRows};
        }
    }
    // This reverse walk lists the quarterly keys that the annual table lacks, with no annual
    // value.
    for (const Entry &u : unsplit.all()) {
        if (annual.byCodeNameClass.find(keyText(u.fkko, u.dangerClass, u.name)))
            continue;
        bool listed = false;
        for (int g = FirstGraph; g <= LastGraph; ++g)
            if (!u.sums[g].isZero()) {
                out << Difference{Kind::Quarters, u.fkko, u.dangerClass, u.name, g, std::nullopt, u.sums[g], {}};
                listed = true;
            }
        if (!listed)
            out << Difference{Kind::Quarters, u.fkko, u.dangerClass, u.name, 0, std::nullopt, Quantity(), {}};
    }
}

} // namespace

namespace Reconciliation {

Result run(TDM &dm, int yearId)
{
    Result result;
    const QSqlDatabase db = dm.working();
    const AnnualSide annual = annualSide(db, yearId);

    // With no previous year, the year compare is skipped and flagged, but the quarterly compare
    // still runs.
    const int previous = CarryOver::previousYear(dm, yearId);
    if (previous == 0)
        result.yearSkipped = true;
    else
        compareYears(annual, previousClosing(db, previous), result.differences);

    Entries unsplit;
    Entries split;
    if (!quarterSide(db, yearId, unsplit, split))
        result.quartersSkipped = true;
    else
        compareQuarters(annual, unsplit, split, result.differences);

    // Sorted by kind, code, class, name and graph; the sort is stable, so equal keys keep the
    // order they were found in.
    std::stable_sort(result.differences.begin(), result.differences.end(), [](const Difference &a, const Difference &b) {
        return std::tie(a.kind, a.fkko, a.dangerClass, a.name, a.graph) < std::tie(b.kind, b.fkko, b.dangerClass, b.name, b.graph);
    });
    return result;
}

bool anyDifference(TDM &dm, int yearId)
{
    // Runs the whole comparison and keeps only whether any difference was found.
    return !run(dm, yearId).differences.isEmpty();
}

QString kindName(Kind kind)
{
    return kind == Kind::Year ? QStringLiteral("year") : QStringLiteral("quarters");
}

QString kindCaption(Kind kind)
{
    return kind == Kind::Year ? QStringLiteral("Прошлый год") : QStringLiteral("Квартальные отчеты");
}

QString question()
{
    return QStringLiteral("Обнаружены расхождения с данными прошлого года или квартальных отчетов. "
                          "Продолжить формирование отчета?");
}

QString noPreviousYearText()
{
    // Uses the same text as the carry-over.
    return CarryOver::noPreviousYearText();
}

QString noQuarterlyRowsText()
{
    return QStringLiteral("Квартальные данные за год отсутствуют: сверка с квартальными отчетами не проводилась.");
}

} // namespace Reconciliation
