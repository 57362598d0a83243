/*
 * Builds the year's annual table from its quarterly rows. It reads the quarterly rows and the
 * objects of negative impact (OBJECTSNV), counts the distinct objects to decide whether to split,
 * and then, in one transaction, deletes the annual rows and objects. It then creates the target
 * objects, maps each quarterly row to one of them, collects the rows in QuarterSums, and
 * recalculates and inserts each resulting row. The reading helpers keep NULL text as a null
 * QString and bindText writes it back as SQL NULL, so NULL and empty text stay distinct all the
 * way through.
 */
#include "AnnualBuild.h"

#include "Messenger.h"
#include "ObjectOps.h"
#include "QuarterSums.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteMessages.h"
#include "WasteRow.h"

#include <QHash>
#include <QSet>

namespace {

// One row of OBJECTSNV. idNv stays a QVariant so that a NULL ID_NV can be counted as a value of
// its own.
struct ObjectNvEntry
{
    int id = 0;
    QVariant idNv;
    QString name, address;
};

// Turns the null QString that a NULL value gives into an empty, non-null one; callers that must
// keep NULL test isNull() before calling it.
QString textOrEmpty(const QVariant &v)
{
    const QString s = v.toString();
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// A text as the database compares it in DISTINCT: trailing blanks do not count, NULL is a value of its own.
QString distinctKey(const QString &text)
{
    // The prefixes keep NULL apart from every text, the empty text included.
    if (text.isNull())
        return QStringLiteral("\x01");
    // For example, "Цех 1  " and "Цех 1" both give the key "\x02Цех 1".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return QStringLiteral("\x02") + text.left(end);
}

std::optional<int> optionalInt(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// Quarterly rows of the year in id order; objectNvId carries ID_OBJECTNV (0 also for NULL).
QList<WasteRow> quarterlyRows(const QSqlDatabase &db, int yearId)
{
    // The six fixed columns come first, so graph g is read from column 5 + g.
    QList<WasteRow> out;
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select \"_ID_2TPQ\", ID_ORG, NAME, FKKO, DANGERCLASS, ID_OBJECTNV, %1 from \"2TP_QUARTERS\" "
                                           "where ID_YEAR = ? order by \"_ID_2TPQ\"")
                                .arg(WasteGraph::columns().join(QStringLiteral(", "))),
                            {yearId});
    while (q.next()) {
        WasteRow r;
        r.id = q.value(0).toInt();
        r.orgId = q.value(1).toInt();
        r.yearId = yearId;
        // NULL stays a null QString, so bindText writes NULL again into the annual row.
        r.name = q.value(2).isNull() ? QString() : textOrEmpty(q.value(2));
        r.fkko = q.value(3).isNull() ? QString() : textOrEmpty(q.value(3));
        r.dangerClass = optionalInt(q.value(4));
        // A NULL ID_OBJECTNV reads as 0, which no object id matches, so such a row counts as
        // having no object.
        r.objectNvId = q.value(5).toInt();
        for (int g = 1; g <= WasteGraph::Count; ++g) {
            const QVariant v = q.value(5 + g);
            if (!v.isNull())
                r.setGraph(g, v.toDouble());
        }
        out.append(r);
    }
    return out;
}

QList<ObjectNvEntry> objectsNv(const QSqlDatabase &db, int yearId)
{
    QList<ObjectNvEntry> out;
    QSqlQuery q = Sql::exec(db, QStringLiteral("select \"_ID_OBJECTNV\", ID_NV, NAME, ADDRESS from OBJECTSNV where ID_YEAR = ? "
                                               "order by \"_ID_OBJECTNV\""),
                            {yearId});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1), q.value(2).isNull() ? QString() : textOrEmpty(q.value(2)),
                    q.value(3).isNull() ? QString() : textOrEmpty(q.value(3))});
    return out;
}

// A null QString is bound as a typed SQL NULL, and any other text, empty included, as itself.
QVariant bindText(const QString &s)
{
    return s.isNull() ? Sql::nullText() : QVariant(s);
}

} // namespace

namespace AnnualBuild {

QString noDataText()
{
    return QStringLiteral("В квартальных таблицах отсутствуют данные для формирования годового отчета.");
}

QString replaceQuestion()
{
    return QStringLiteral("Новые данные заменят уже имеющиеся за выбранный отчетный период. Продолжить?");
}

QString splitQuestion()
{
    return QStringLiteral("В квартальных отчетах 2 или более различных объектов. Разделить вещества по объектам?");
}

QString doneStatus()
{
    return QStringLiteral("Формирование таблицы успешно завершено");
}

QString manualInputName()
{
    return QStringLiteral("Ручной ввод");
}

Result build(TDM &dm, Messenger &messenger, int yearId, Split split, const Progress &progress)
{
    Result result;
    // Without a year, nothing is read or asked.
    if (yearId <= 0) {
        messenger.guard(WasteMessages::noYear());
        result.outcome = Outcome::NoYear;
        return result;
    }
    const QSqlDatabase db = dm.working();
    const QVariantList year{yearId};
    // This count runs before the confirmation, so the user is not asked to replace data when there
    // is nothing to build from.
    if (Sql::scalar(db, QStringLiteral("select count(*) as cnt from \"2TP_QUARTERS\" Where ID_Year=?"), year).toInt() == 0) {
        messenger.error(noDataText());
        result.outcome = Outcome::NoQuarterlyRows;
        return result;
    }
    if (!messenger.confirm(replaceQuestion())) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    // A quarterly row without an object of negative impact names none (0 or NULL) or one the year does not have:
    // such rows are manual input rather than lost from the split table.
    const QList<WasteRow> quarterly = quarterlyRows(db, yearId);
    const QList<ObjectNvEntry> nvs = objectsNv(db, yearId);
    // These pointers point into nvs, which stays unchanged for the rest of the build.
    QHash<int, const ObjectNvEntry *> nvById;
    QSet<qint64> nvNumbers;
    bool nullNumber = false;
    for (const ObjectNvEntry &nv : nvs) {
        nvById.insert(nv.id, &nv);
        // Every NULL ID_NV together counts as one number.
        if (nv.idNv.isNull())
            nullNumber = true;
        else
            nvNumbers.insert(nv.idNv.toLongLong());
    }
    bool anyWithout = false;
    for (const WasteRow &r : quarterly)
        if (!nvById.contains(r.objectNvId)) {
            anyWithout = true;
            break;
        }
    // Example: ID_NV values 5, 5, 7 and one NULL give distinctNv 3. If any quarterly row has no
    // known object, objectCount is 4. A single object with no orphan rows gives 1, and no question
    // is asked.
    const int distinctNv = int(nvNumbers.size()) + (nullNumber ? 1 : 0);
    const int objectCount = distinctNv + (anyWithout ? 1 : 0);
    bool splitting = false;
    // With fewer than two objects, splitting stays false whatever `split` says.
    if (objectCount >= 2) {
        if (split == Split::Ask)
            splitting = messenger.ask(splitQuestion(), Messenger::titleMessage(), Messenger::Icon::Question, Messenger::Buttons::YesNo);
        else
            splitting = split == Split::Yes;
    }
    result.split = splitting;

    // The deletes and inserts below only take effect at commit(); the cancel return before it
    // leaves nothing changed.
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("Delete from \"2TP\" Where ID_Year=?"), year);
    Sql::exec(db, QStringLiteral("Delete from \"OBJECTS\" Where ID_Year=?"), year);

    // Target object of each quarterly row, by its object of negative impact (0 for none).
    QHash<int, int> targetOfNv;
    int targetWithout = 0;
    if (!splitting) {
        int target = 0;
        // The DISTINCT is over id_nv, name and address, so records of the one number that differ
        // in name or address become several objects; the one with the lowest id becomes the
        // target.
        if (distinctNv == 1) {
            Sql::exec(db,
                      QStringLiteral("insert into objects (idp, name, address, id_year) "
                                     "select distinct o.id_nv, o.name, o.address, o.id_year from objectsnv o where o.id_year = ?"),
                      year);
            target = Sql::scalar(db, QStringLiteral("select first 1 \"_ID_OBJECT\" from objects where id_year = ? order by \"_ID_OBJECT\""),
                                 year)
                         .toInt();
        } else {
            // With no objects of negative impact, or several, one object for the whole
            // organization is made. Its name and address come from the year's organization. The id
            // is taken from the generator first so that it can be used as the target.
            target = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECT"));
            QSqlQuery y = Sql::exec(db,
                                    QStringLiteral("select o.SNAME, y.ADDJ_INDEX, y.ADDRESS, y.ADDJ_STREET, y.OKATO, y.OKTMO "
                                                   "from Years y left join Organizations o on o.\"_ID_ORG\" = y.ID_ORG "
                                                   "where y.\"_ID_YEAR\" = ?"),
                                    year);
            y.next();
            Sql::exec(db,
                      QStringLiteral("insert into \"OBJECTS\" (\"_ID_OBJECT\", \"ID_YEAR\", \"NAME\", \"ADDRESS\", \"OKATO\", \"OKTMO\") "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {target, yearId, textOrEmpty(y.value(0)),
                       ObjectOps::yearAddress(y.value(1), y.value(2).toString(), y.value(3).toString()), textOrEmpty(y.value(4)),
                       textOrEmpty(y.value(5))});
        }
        // Without splitting, every object of negative impact and every orphan row goes to the same
        // target.
        for (const ObjectNvEntry &nv : nvs)
            targetOfNv.insert(nv.id, target);
        targetWithout = target;
    } else {
        // The "Ручной ввод" object (idp 0) is only created when some quarterly row has no known
        // object.
        if (anyWithout)
            targetWithout = Sql::scalar(db, QStringLiteral("insert into objects (id_year, idp, name) VALUES (?, 0, ?) returning \"_ID_OBJECT\""),
                                        {yearId, manualInputName()})
                                .toInt();
        // One object per distinct name and address: objects of negative impact recorded in several quarters become
        // one object, also when their address is empty.
        QHash<QString, int> byNameAddress;
        QSqlQuery insertObject = Sql::prepare(db, QStringLiteral("insert into objects (name, address, id_year) values (?, ?, ?) "
                                                                 "returning \"_ID_OBJECT\""));
        for (const ObjectNvEntry &nv : nvs) {
            // For example, two entries named "Цех" with a NULL address share one object, while a
            // NULL address and an empty one give two objects.
            const QString key = distinctKey(nv.name) + QLatin1Char('\n') + distinctKey(nv.address);
            auto it = byNameAddress.constFind(key);
            if (it == byNameAddress.constEnd()) {
                Sql::run(insertObject, {bindText(nv.name), bindText(nv.address), yearId});
                // next() positions the query on the row that RETURNING gave, so the new id can be
                // read.
                insertObject.next();
                it = byNameAddress.insert(key, insertObject.value(0).toInt());
            }
            targetOfNv.insert(nv.id, it.value());
        }
    }

    QuarterSums sums;
    for (WasteRow r : quarterly) {
        // Rows whose objectNvId is not among the year's objects go to targetWithout; without
        // splitting, that is the same single target.
        r.objectId = targetOfNv.value(r.objectNvId, targetWithout);
        sums.add(r);
    }
    // Each new row is balanced (graphs 7, 12, 15 by the annual rule, replacing their sums) as the reload of the
    // annual table would do, and written in the same transaction.
    QStringList columns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("NAME"), QStringLiteral("FKKO"),
                        QStringLiteral("DANGERCLASS")};
    columns << WasteGraph::columns() << QStringLiteral("ID_OBJECT");
    // The statement gets one "?" placeholder for each column, in the same order as the values
    // below.
    QSqlQuery insertRow = Sql::prepare(db, QStringLiteral("insert into \"2TP\" (%1) values (%2)")
                                               .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    const int total = int(sums.rows().size());
    for (WasteRow &row : sums.rows()) {
        // Progress is reported before each row, with the rows written so far. A false return stops
        // the build as Cancelled before commit().
        if (progress && !progress(result.rows, total)) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
        recalc(row, WasteTable::Annual);
        // An orgId of 0, an unset danger class and unset graphs are written as typed NULLs.
        QVariantList values{row.orgId ? QVariant(row.orgId) : Sql::nullInt(), yearId, bindText(row.name), bindText(row.fkko),
                            row.dangerClass ? QVariant(*row.dangerClass) : Sql::nullInt()};
        for (int g = 1; g <= WasteGraph::Count; ++g)
            values << (row.graph(g) ? QVariant(*row.graph(g)) : Sql::nullDouble());
        values << row.objectId;
        Sql::run(insertRow, values);
        ++result.rows;
    }

    // The count is taken inside the transaction, so it includes the objects inserted above.
    result.objects = Sql::scalar(db, QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ?"), year).toInt();
    transaction.commit();

    result.outcome = Outcome::Built;
    // The status is only given after a successful commit.
    messenger.status(doneStatus());
    return result;
}

} // namespace AnnualBuild
