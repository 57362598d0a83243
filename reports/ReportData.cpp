/*
 * Gathers the ReportData for one report. The year and organization requisites come through YearOps
 * and OrganizationOps, the burial figures straight from Years, the object from OBJECTS, and
 * finally the object's annual waste rows. Dates stored as "dd.MM.yyyy" text become QDate values,
 * null when they do not parse. Statements run on dm.working() through Sql::exec. load returns
 * nothing only when the year or organization is missing.
 */
#include "ReportData.h"

#include "OrganizationOps.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteStore.h"
#include "YearOps.h"

namespace ReportSource {

namespace {

QString text(const QSqlQuery &q, const char *column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

QDate shownDate(const QString &text)
{
    // Text in any other layout gives a null QDate: "05.03.2017" parses, "2017-03-05" does not.
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

std::optional<ReportObject> loadObject(TDM &dm, int objectId)
{
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select * from OBJECTS where \"_ID_OBJECT\" = ?"), {objectId});
    // No row gives nothing; only the first matching row is read.
    if (!q.next())
        return std::nullopt;
    ReportObject o;
    o.id = q.value(QStringLiteral("_ID_OBJECT")).toInt();
    o.name = text(q, "NAME");
    o.address = text(q, "ADDRESS");
    o.okato = text(q, "OKATO");
    o.oktmo = text(q, "OKTMO");
    return o;
}

std::optional<ReportData> load(TDM &dm, int yearId, int objectId)
{
    const std::optional<YearRequisites> year = YearOps::load(dm, yearId);
    if (!year)
        return std::nullopt;
    const std::optional<OrgRequisites> org = OrganizationOps::load(dm, year->orgId);
    if (!org)
        return std::nullopt;

    ReportData d;
    d.org.id = org->id;
    d.org.name = org->name;
    d.org.sname = org->sname;
    d.org.inn = org->inn;
    d.org.kpp = org->kpp;
    d.org.okato = org->okato;
    d.org.index = org->index;
    d.org.address = org->address;
    d.org.street = org->street;
    d.org.regDate = shownDate(org->regDate);
    d.org.foreignIndividual = org->foreignIndividual;
    d.org.separateDivision = org->separateDivision;
    d.org.scale = org->scale;

    d.year.id = year->id;
    d.year.year = year->year;
    d.year.okato = year->okato;
    d.year.oktmo = year->oktmo;
    d.year.okpo = year->okpo;
    d.year.okved = year->okved;
    d.year.index = year->index;
    d.year.address = year->address;
    d.year.street = year->street;
    d.year.phone = year->phone;
    d.year.director = year->director;
    d.year.rosprir = year->rosprir;
    d.year.compiledFormPost = year->compiledFormPost;
    d.year.compiledFormName = year->compiledFormName;
    d.year.compilerPhone = year->compilerPhone;
    d.year.documentDate = shownDate(year->documentDate);

    // The three figures are read by position, 0, 1 and 2, in the order of this select. If the year
    // row is missing, all three stay empty.
    QSqlQuery figures = Sql::exec(dm.working(),
                                  QStringLiteral("select NumberOfBurialObjects, NumberOfBurialObjectsNotStd, AreaOfBurialObjets "
                                                 "from Years where \"_ID_YEAR\"=?"),
                                  {yearId});
    if (figures.next()) {
        const auto figure = [&](int i) -> std::optional<double> {
            const QVariant v = figures.value(i);
            // NULL becomes nothing, so a stored 0 stays distinct from no value.
            return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        };
        d.year.burialCount = figure(0);
        d.year.burialCountNotStd = figure(1);
        d.year.burialArea = figure(2);
    }

    // A missing object keeps the rest of the data; object stays empty, and the rows are loaded
    // only when the object was found.
    d.object = loadObject(dm, objectId);

    // In key order, so that a report is reproducible.
    if (d.object)
        d.rows = WasteStore::annualRows(dm.working(), yearId, objectId);
    return d;
}

} // namespace ReportSource
