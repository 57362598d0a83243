#include "CarryOver.h"

#include "Messenger.h"
#include "RecordChooser.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteMessages.h"
#include "WasteStore.h"

#include <QHash>

namespace {

using Key = QPair<QString, int>;

// A row matches on code and class; a row without code or class has nothing to match.
std::optional<Key> matchKey(const WasteRow &row)
{
    if (row.fkko.isNull() || !row.dangerClass)
        return std::nullopt;
    return Key{row.fkko, *row.dangerClass};
}

// Posting of stored rows as WasteStore::postAnnual does it (the annual before-post rules, then the row written),
// with the one statement prepared once: the run posts thousands of rows. The rules touch only the owner, the class
// and the quantities.
class RowPoster
{
public:
    explicit RowPoster(const QSqlDatabase &db)
    {
        QStringList sets{QStringLiteral("ID_ORG = ?"), QStringLiteral("ID_YEAR = ?"), QStringLiteral("DANGERCLASS = ?")};
        for (const QString &c : WasteGraph::columns())
            sets << c + QStringLiteral(" = ?");
        m_update = Sql::prepare(db, QStringLiteral("update \"2TP\" set %1 where \"_ID_2TP\" = ?").arg(sets.join(QStringLiteral(", "))));
    }

    void post(WasteRow &row, int orgId, int yearId)
    {
        applyAnnualPostRules(row, orgId, yearId);
        QVariantList values{row.orgId, row.yearId, row.dangerClass ? QVariant(*row.dangerClass) : Sql::nullInt()};
        for (int g = 1; g <= WasteGraph::Count; ++g)
            values << (row.graph(g) ? QVariant(*row.graph(g)) : Sql::nullDouble());
        values << row.id;
        Sql::run(m_update, values);
    }

private:
    QSqlQuery m_update;
};

} // namespace

namespace CarryOver {

QString noPreviousYearText()
{
    return QStringLiteral("Данные по предыдущему году отсутствуют.");
}

QString question()
{
    return QStringLiteral("Графа 1 «Наличие отходов на начало отчетного года» будет заполнена данными по соответствующим "
                          "веществам с прошлого года. Продолжить?");
}

int previousYear(TDM &dm, int yearId)
{
    return Sql::scalar(dm.working(),
                       QStringLiteral("select first 1 p.\"_ID_YEAR\" from Years y join Years p on p.ID_ORG = y.ID_ORG "
                                      "and p.\"YEAR\" = y.\"YEAR\" - 1 where y.\"_ID_YEAR\" = ? order by p.\"_ID_YEAR\""),
                       {yearId})
        .toInt();
}

Result run(TDM &dm, Messenger &messenger, int yearId, int objectId, RecordChooser &chooser, const Progress &progress)
{
    Result result;
    if (yearId <= 0) {
        messenger.guard(WasteMessages::noYear());
        result.outcome = Outcome::NoYear;
        return result;
    }
    const int previous = previousYear(dm, yearId);
    if (previous == 0) {
        messenger.notice(noPreviousYearText());
        result.outcome = Outcome::NoPreviousYear;
        return result;
    }
    if (!messenger.confirm(question())) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    const QSqlDatabase db = dm.working();
    const int orgId = Sql::scalar(db, QStringLiteral("select ID_ORG from Years where \"_ID_YEAR\" = ?"), {yearId}).toInt();
    // The previous year's rows are read once and looked up by code and class, in id order.
    QHash<Key, QList<WasteRow>> candidates;
    for (const WasteRow &row : WasteStore::annualRows(db, previous, 0))
        if (const std::optional<Key> key = matchKey(row))
            candidates[*key].append(row);

    // First every decision, the chooser's included, with no transaction open.
    QList<WasteRow> rows = WasteStore::annualRows(db, yearId, objectId);
    const int total = int(rows.size()) * 2;
    QList<int> toWrite;
    QSet<int> chosenEarlier;
    for (int i = 0; i < rows.size(); ++i) {
        WasteRow &row = rows[i];
        const std::optional<Key> key = matchKey(row);
        const QList<WasteRow> found = key ? candidates.value(*key) : QList<WasteRow>();
        if (found.size() == 1) {
            row.setGraph(1, found.first().graph(WasteGraph::OnEndPeriod));
            toWrite.append(i);
            ++result.filled;
        } else if (found.size() > 1) {
            const std::optional<int> pick = chooser.choose(row, found, chosenEarlier);
            if (pick && *pick >= 0 && *pick < found.size()) {
                const WasteRow &candidate = found.at(*pick);
                row.setGraph(1, candidate.graph(WasteGraph::OnEndPeriod));
                // The same rules as a single candidate, so graph 15 is right at once.
                toWrite.append(i);
                chosenEarlier.insert(candidate.id);
                ++result.chosen;
            } else {
                ++result.skipped;
            }
        }
        if (progress && !progress(i + 1, total)) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
    }

    Transaction transaction(db);
    RowPoster poster(db);
    for (int n = 0; n < toWrite.size(); ++n) {
        poster.post(rows[toWrite.at(n)], orgId, yearId);
        if (progress && !progress(int(rows.size()) + int((n + 1) * rows.size() / toWrite.size()), total)) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
    }
    transaction.commit();
    if (progress)
        progress(total, total);
    result.outcome = Outcome::Done;
    return result;
}

} // namespace CarryOver
