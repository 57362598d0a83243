#include "AnnualBuild.h"

#include "AnnualRowAccess.h"
#include "Messenger.h"
#include "ObjectOps.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteRow.h"

namespace {

// A quarterly row counts as one without an object of negative impact when it names none (0 or NULL) or names one
// that the year does not have: such rows would otherwise fall out of the split table.
const QString kWithoutObject = QStringLiteral(
    "(q.ID_OBJECTNV is null or q.ID_OBJECTNV = 0 or not exists (select 1 from OBJECTSNV nv "
    "where nv.\"_ID_OBJECTNV\" = q.ID_OBJECTNV and nv.ID_YEAR = q.ID_YEAR))");

QString insertColumns()
{
    return QStringLiteral("INSERT INTO \"2TP\" ( ID_Org, ID_Year, Name, FKKO, DangerClass, %1, ID_Object ) ")
        .arg(WasteGraph::columns().join(QStringLiteral(", ")));
}

// Each quantity is the engine's round(sum, 3) over the group; graphs 7, 12 and 15 are recalculated afterwards.
QString sums()
{
    QString out;
    for (int g = 1; g <= WasteGraph::Count; ++g)
        out += QStringLiteral(", round(Sum(q.%1),3) As %2").arg(WasteGraph::column(g), WasteGraph::sumName(g));
    return out;
}

const QString kGroupKey = QStringLiteral("q.ID_Org, q.ID_Year, q.FKKO, q.Name, q.DangerClass");

QString textOrEmpty(const QVariant &v)
{
    const QString s = v.toString();
    return s.isNull() ? QString(QLatin1String("")) : s;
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

QString noYearText()
{
    return QStringLiteral("Не выбран год отчетности.");
}

QString manualInputName()
{
    return QStringLiteral("Ручной ввод");
}

Result build(TDM &dm, Messenger &messenger, int yearId, Split split)
{
    Result result;
    if (yearId <= 0) {
        messenger.guard(noYearText());
        result.outcome = Outcome::NoYear;
        return result;
    }
    const QSqlDatabase db = dm.working();
    const QVariantList year{yearId};
    if (Sql::scalar(db, QStringLiteral("select count(*) as cnt from \"2TP_QUARTERS\" Where ID_Year=?"), year).toInt() == 0) {
        messenger.error(noDataText());
        result.outcome = Outcome::NoQuarterlyRows;
        return result;
    }
    if (!messenger.confirm(replaceQuestion())) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    const bool anyWithout = Sql::scalar(db,
                                        QStringLiteral("select first 1 1 from \"2TP_QUARTERS\" q Where q.ID_Year=? and %1")
                                            .arg(kWithoutObject),
                                        year)
                                .isValid();
    const int distinctNv =
        Sql::scalar(db, QStringLiteral("select count(*) from (select distinct o.id_nv from objectsnv o where o.id_year = ?)"), year)
            .toInt();
    const int objectCount = distinctNv + (anyWithout ? 1 : 0);
    bool splitting = false;
    if (objectCount >= 2) {
        if (split == Split::Ask)
            splitting = messenger.ask(splitQuestion(), Messenger::titleMessage(), Messenger::Icon::Question, Messenger::Buttons::YesNo);
        else
            splitting = split == Split::Yes;
    }
    result.split = splitting;

    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("Delete from \"2TP\" Where ID_Year=?"), year);
    Sql::exec(db, QStringLiteral("Delete from \"OBJECTS\" Where ID_Year=?"), year);

    QSqlQuery inserted;
    if (!splitting) {
        int target = 0;
        if (distinctNv == 1) {
            Sql::exec(db,
                      QStringLiteral("insert into objects (idp, name, address, id_year) "
                                     "select distinct o.id_nv, o.name, o.address, o.id_year from objectsnv o where o.id_year = ?"),
                      year);
            target = Sql::scalar(db, QStringLiteral("select first 1 \"_ID_OBJECT\" from objects where id_year = ? order by \"_ID_OBJECT\""),
                                 year)
                         .toInt();
        } else {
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
        inserted = Sql::exec(db,
                             insertColumns() + QStringLiteral("SELECT q.ID_Org, q.ID_Year, q.Name, q.FKKO, q.DangerClass") + sums()
                                 + QStringLiteral(", cast(? as integer) from \"2TP_QUARTERS\" q Where q.ID_Year=? GROUP BY ")
                                 + kGroupKey,
                             {target, yearId});
    } else {
        if (anyWithout)
            Sql::exec(db, QStringLiteral("insert into objects (id_year, idp, name) VALUES (?, 0, ?)"), {yearId, manualInputName()});
        if (distinctNv > 0)
            Sql::exec(db,
                      QStringLiteral("insert into objects (name, address, id_year) "
                                     "select distinct o.name, o.address, o.id_year from objectsnv o where o.id_year = ?"),
                      year);
        // Objects of negative impact with the same name and address (in different quarters) share one object; an
        // empty address matches an empty one. The two selections never yield the same object, so nothing is lost
        // by keeping duplicates.
        const QString select = QStringLiteral("SELECT q.ID_Org, q.ID_Year, q.Name, q.FKKO, q.DangerClass") + sums()
                               + QStringLiteral(", o.\"_ID_OBJECT\" ");
        inserted = Sql::exec(
            db,
            insertColumns() + select
                + QStringLiteral("from \"2TP_QUARTERS\" q join objectsnv nv on q.id_objectnv = nv.\"_ID_OBJECTNV\" and nv.ID_YEAR = q.ID_YEAR "
                                 "join OBJECTS o on o.ID_YEAR = q.ID_YEAR and o.IDP is null "
                                 "and o.name is not distinct from nv.name and o.address is not distinct from nv.address "
                                 "Where q.ID_Year=? and q.id_objectnv != 0 GROUP BY ")
                + kGroupKey + QStringLiteral(", o.\"_ID_OBJECT\" union all ") + select
                + QStringLiteral("from \"2TP_QUARTERS\" q join OBJECTS o on o.IDP = 0 and o.ID_YEAR = q.ID_YEAR Where q.ID_Year=? and ")
                + kWithoutObject + QStringLiteral(" GROUP BY ") + kGroupKey + QStringLiteral(", o.\"_ID_OBJECT\""),
            {yearId, yearId});
    }
    result.rows = inserted.numRowsAffected();

    // The reload balances every new row (graphs 7, 12, 15) and writes it back, inside the same transaction.
    AnnualRowAccess(db).balanceYear(yearId);
    result.objects = Sql::scalar(db, QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ?"), year).toInt();
    transaction.commit();

    result.outcome = Outcome::Built;
    messenger.status(doneStatus());
    return result;
}

} // namespace AnnualBuild
