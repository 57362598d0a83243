/*
 * Works on the OBJECTS table of a reporting year. list and load read rows through one column list
 * and fromQuery, add and save write them, and remove deletes an object together with its "2TP"
 * rows. copiedFromReportingPeriod only fills a copy from the year and the organization; nothing is
 * stored until save is called with that copy.
 */
#include "ObjectOps.h"

#include "Messenger.h"
#include "Sql.h"
#include "TDM.h"

namespace {

YearObject fromQuery(const QSqlQuery &q)
{
    YearObject o;
    // Positions follow kColumns, so the two must change together.
    o.id = q.value(0).toInt();
    o.yearId = q.value(1).toInt();
    o.name = q.value(2).toString();
    o.address = q.value(3).toString();
    o.okato = q.value(4).toString();
    o.oktmo = q.value(5).toString();
    o.idp = q.value(6);
    return o;
}

const QString kColumns = QStringLiteral("\"_ID_OBJECT\", ID_YEAR, NAME, ADDRESS, OKATO, OKTMO, IDP");

} // namespace

namespace ObjectOps {

QList<YearObject> list(TDM &dm, int yearId)
{
    QList<YearObject> out;
    QSqlQuery q = Sql::exec(dm.working(),
                            QStringLiteral("select %1 from OBJECTS where \"ID_YEAR\" = ? ORDER BY \"_ID_OBJECT\"").arg(kColumns),
                            {yearId});
    while (q.next())
        out.append(fromQuery(q));
    return out;
}

std::optional<YearObject> load(TDM &dm, int objectId)
{
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select %1 from \"OBJECTS\" where \"_ID_OBJECT\" = ?").arg(kColumns),
                            {objectId});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

std::optional<int> add(TDM &dm, int yearId, const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QSqlDatabase db = dm.working();
    // The id is taken from the generator before the insert, so the caller gets it without reading
    // the row back. Only id, year and name are written; the other columns are left to the
    // database.
    const int id = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECT"));
    Sql::exec(db, QStringLiteral("insert into \"OBJECTS\" (\"_ID_OBJECT\", \"ID_YEAR\", \"NAME\") VALUES (?, ?, ?)"), {id, yearId, name});
    return id;
}

bool save(TDM &dm, const YearObject &object)
{
    if (object.name.trimmed().isEmpty())
        return false;
    // Empty texts are stored as empty strings, not NULL, as the editor always wrote all four.
    auto text = [](const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    // Id, year and idp are never written here; only the four texts change.
    Sql::exec(dm.working(),
              QStringLiteral("update \"OBJECTS\" set \"NAME\" = ?, \"ADDRESS\" = ?, \"OKATO\" = ?, \"OKTMO\" = ? "
                             "where \"_ID_OBJECT\" = ?"),
              {text(object.name), text(object.address), text(object.okato), text(object.oktmo), object.id});
    return true;
}

QString yearAddress(const QVariant &index, const QString &address, const QString &street)
{
    QString out;
    // An index that is NULL or empty is left out. For example, index NULL, address "Town" and
    // street "Main 5" give "Town, Main 5"; an index "123" adds "123, " in front.
    if (!index.isNull() && !index.toString().isEmpty())
        out += index.toString() + QStringLiteral(", ");
    if (!address.isEmpty())
        out += address + QStringLiteral(", ");
    return out + street;
}

YearObject copiedFromReportingPeriod(TDM &dm, const YearObject &object)
{
    YearObject out = object;
    QSqlQuery q = Sql::exec(dm.working(),
                            QStringLiteral("select o.SNAME, y.ADDJ_INDEX, y.ADDRESS, y.ADDJ_STREET, y.OKATO, y.OKTMO "
                                           "from Years y left join Organizations o on o.\"_ID_ORG\" = y.ID_ORG "
                                           "where y.\"_ID_YEAR\" = ?"),
                            {object.yearId});
    // When no year row is found, the object comes back unchanged. The left join keeps the year
    // even when its organization is missing, and the name then becomes empty.
    if (!q.next())
        return out;
    out.name = q.value(0).toString();
    out.address = yearAddress(q.value(1), q.value(2).toString(), q.value(3).toString());
    out.okato = q.value(4).toString();
    out.oktmo = q.value(5).toString();
    return out;
}

QString removeQuestion()
{
    return QStringLiteral("У выбранного объекта негативного воздействия будут удалены все источники загрязнения и "
                          "принадлежащие им загрязняющие вещества. Продолжить удаление?");
}

bool remove(TDM &dm, Messenger &messenger, int objectId)
{
    if (!messenger.confirm(removeQuestion()))
        return false;
    const QSqlDatabase db = dm.working();
    Transaction transaction(db);
    // The year is read inside the transaction, so the "2TP" rows and the object go together. When
    // no year is found, only the delete of the object runs.
    const QVariant yearId = Sql::scalar(db, QStringLiteral("select ID_YEAR from \"OBJECTS\" where \"_ID_OBJECT\" = ?"), {objectId});
    if (yearId.isValid())
        Sql::exec(db, QStringLiteral("delete from \"2TP\" where \"ID_YEAR\" = ? and \"ID_OBJECT\" = ?"), {yearId, objectId});
    Sql::exec(db, QStringLiteral("delete from \"OBJECTS\" where \"_ID_OBJECT\" = ?"), {objectId});
    transaction.commit();
    return true;
}

} // namespace ObjectOps
