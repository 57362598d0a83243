/*
 * Registers the commands that create the databases and that list, add, edit and delete
 * organizations, reporting years and year objects. Each handler first checks its argument count
 * and options, so usage errors are raised before any data is opened. It then opens the data
 * through the Context, either directly or through openOrganization or openYear with the id, and
 * delegates to OrganizationOps or YearOps, which may ask questions through the messenger. Listings
 * are printed to c.out by printListing, and new ids are printed one per line. A false result
 * becomes Cancelled when the messenger recorded a declined question, and Refused otherwise.
 */
#include "Cli.h"

#include "DatabaseCreator.h"
#include "OrganizationOps.h"
#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

#include <QTextStream>

#include <algorithm>

namespace Cli {

namespace {

// Works on c.folder without opening the data, so it can run before any database exists. On failure
// the creator's error text is reported and the exit is Refused.
int init(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({});
    const DatabaseCreator::Result result = DatabaseCreator::createMissing(c.folder);
    if (!result.ok) {
        c.messenger->error(result.error);
        return Refused;
    }
    return Done;
}

int orgs(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({});
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    QList<QVariantList> rows;
    // Rows keep the order returned by OrganizationOps::list; only id and name are printed.
    for (const OrganizationOps::Entry &e : OrganizationOps::list(*dm))
        rows.append({e.id, e.name});
    printListing(*c.out, {QStringLiteral("id"), QStringLiteral("name")}, rows);
    return Done;
}

int orgAdd(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // add returns 0 on failure. Only for an empty name does this command print its own message;
    // any other failure adds no message here.
    const int id = OrganizationOps::add(*dm, *c.messenger, args.at(0));
    if (id == 0) {
        if (args.at(0).isEmpty())
            c.messenger->error(QStringLiteral("Название организации не может быть пустым."));
        return Refused;
    }
    *c.out << id << '\n';
    return Done;
}

int orgSet(Context &c, const Args &args)
{
    // Requires at least two arguments with no upper bound: ORGID followed by one or more
    // COLUMN=VALUE pairs. columnValues parses these before the data is opened, so malformed pairs
    // fail without touching the data.
    args.expectCount(2, -1);
    args.expectOptions({});
    const int orgId = args.id(0);
    const auto pairs = columnValues(args.from(1));
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // The stored requisites are loaded first. Columns that are not named keep their current
    // values, and the whole record is saved back.
    std::optional<OrgRequisites> r = OrganizationOps::load(*dm, orgId);
    if (!r)
        return notFound(c, orgId);
    // Column names are matched exactly and case-sensitively. If a column is named twice, the later
    // value wins. An unknown column throws UsageError before anything is saved. For ADDJ_INDEX, a
    // null result from parseIndex stores an empty index instead of the typed text.
    for (const auto &[column, value] : pairs) {
        if (column == QLatin1String("NAME")) r->name = value;
        else if (column == QLatin1String("SNAME")) r->sname = value;
        else if (column == QLatin1String("INN")) r->inn = value;
        else if (column == QLatin1String("KPP")) r->kpp = value;
        else if (column == QLatin1String("ADDJ_INDEX")) r->index = parseIndex(column, value).isNull() ? QString() : value;
        else if (column == QLatin1String("ADDRESS")) r->address = value;
        else if (column == QLatin1String("ADDJ_STREET")) r->street = value;
        else if (column == QLatin1String("PHONENUMBER")) r->phone = value;
        else if (column == QLatin1String("DIRECTOR")) r->director = value;
        else if (column == QLatin1String("ORG_SCALE")) {
            bool ok = false;
            const int scale = value.toInt(&ok);
            // ORG_SCALE accepts only integers from 0 to 4. For example, "3" is stored as 3, while
            // "5", "-1" or "x" raise UsageError.
            if (!ok || scale < 0 || scale > 4)
                throw UsageError{QStringLiteral("ORG_SCALE принимает 0..4: %1").arg(value)};
            r->scale = scale;
        } else if (column == QLatin1String("REG_DATE")) {
            // The result of parseDate is discarded, and the text as typed is stored in regDate.
            parseDate(column, value);
            r->regDate = value;
        } else if (column == QLatin1String("FINDIVID")) r->foreignIndividual = parseFlag(column, value);
        else if (column == QLatin1String("SEP_DIV")) r->separateDivision = parseFlag(column, value);
        else if (column == QLatin1String("OKPO")) r->okpo = value;
        else if (column == QLatin1String("OKVED")) r->okved = value;
        else if (column == QLatin1String("OKONH")) r->okonh = value;
        else if (column == QLatin1String("OKATO")) r->okato = value;
        else if (column == QLatin1String("OKTMO")) r->oktmo = value;
        else if (column == QLatin1String("OKOGU")) r->okogu = value;
        else if (column == QLatin1String("OKOPF")) r->okopf = value;
        else if (column == QLatin1String("OKFS")) r->okfs = value;
        else throw UsageError{QStringLiteral("Неизвестный столбец: %1").arg(column)};
    }
    // save may ask questions through the messenger. Saved maps to Done, Refused to Refused and
    // Declined to Cancelled; any value outside these three falls through to Refused below.
    switch (OrganizationOps::save(*dm, *c.messenger, *r)) {
    case OrganizationOps::SaveOutcome::Saved: return Done;
    case OrganizationOps::SaveOutcome::Refused: return Refused;
    case OrganizationOps::SaveOutcome::Declined: return Cancelled;
    }
    return Refused;
}

int orgDelete(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int orgId = args.id(0);
    // The organization is opened with its id; a null result ends the command as Refused.
    TDM *dm = openOrganization(c, orgId);
    if (!dm)
        return Refused;
    if (OrganizationOps::remove(*dm, *c.messenger, orgId))
        return Done;
    // Not the question: the backup before the deletion failed.
    return c.messenger->declined() ? Cancelled : Refused;
}

int years(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int orgId = args.id(0);
    TDM *dm = openOrganization(c, orgId);
    if (!dm)
        return Refused;
    QList<QVariantList> rows;
    const QList<YearOps::Entry> list = YearOps::list(*dm, orgId);
    // A copy of the list is sorted by ascending id, so the listing is in id order whatever order
    // YearOps::list returns. For example, ids 7, 3, 5 are printed as 3, 5, 7.
    QList<YearOps::Entry> byId = list;
    std::sort(byId.begin(), byId.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    for (const YearOps::Entry &e : byId)
        rows.append({e.id, e.year});
    printListing(*c.out, {QStringLiteral("id"), QStringLiteral("year")}, rows);
    return Done;
}

int yearAdd(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--no-copy")});
    const int orgId = args.id(0);
    // The dialog's field takes digits only, at most four: anything else is a malformed value, not a year.
    const QString typed = args.at(1);
    // The year must be one to four ASCII digits. For example, "2024" and "7" pass, while "20245",
    // an empty string, "-1" and "２０" raise UsageError.
    const bool wellFormed = !typed.isEmpty() && typed.size() <= 4
                            && std::all_of(typed.cbegin(), typed.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    if (!wellFormed)
        throw UsageError{QStringLiteral("Неверное значение года: %1").arg(typed)};
    TDM *dm = openOrganization(c, orgId);
    if (!dm)
        return Refused;
    // Copying is on unless --no-copy is given, and the year is passed as the typed text. An empty
    // result is Refused; otherwise the new id is printed.
    const std::optional<int> id = YearOps::add(*dm, *c.messenger, orgId, typed, !args.has(QStringLiteral("--no-copy")));
    if (!id)
        return Refused;
    *c.out << id.value() << '\n';
    return Done;
}

int yearSet(Context &c, const Args &args)
{
    args.expectCount(2, -1);
    args.expectOptions({});
    const int yearId = args.id(0);
    const auto pairs = columnValues(args.from(1));
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    std::optional<YearRequisites> r = YearOps::load(*dm, yearId);
    if (!r)
        return notFound(c, yearId);
    // The three burial figures are read from Years before the pairs are applied. Figures not named
    // in the arguments are therefore written back with their stored values when any figure
    // changes.
    QSqlQuery figures = Sql::exec(dm->working(),
                                  QStringLiteral("select NumberOfBurialObjects, NumberOfBurialObjectsNotStd, AreaOfBurialObjets "
                                                 "from Years where \"_ID_YEAR\"=?"),
                                  {yearId});
    figures.next();
    QVariant count = figures.value(0), notStandard = figures.value(1), area = figures.value(2);
    // editorFields records whether any requisite in YearRequisites was named, and burialFields
    // whether any burial figure was. Each flag controls one of the two writes after the loop, so a
    // command naming only figures never calls save.
    bool editorFields = false, burialFields = false;
    for (const auto &[column, value] : pairs) {
        // Most columns only choose the member that receives the text. ADDJ_INDEX and DOCUMENTDATE
        // are checked first and then stored as typed. The three burial numbers are converted by
        // parseNumber and leave field null.
        QString *field = nullptr;
        if (column == QLatin1String("ADDJ_INDEX")) {
            parseIndex(column, value);
            field = &r->index;
        } else if (column == QLatin1String("ADDRESS")) field = &r->address;
        else if (column == QLatin1String("ADDJ_STREET")) field = &r->street;
        else if (column == QLatin1String("PHONENUMBER")) field = &r->phone;
        else if (column == QLatin1String("DIRECTOR")) field = &r->director;
        else if (column == QLatin1String("EDOC_ID")) field = &r->edocId;
        else if (column == QLatin1String("ROSPRIR")) field = &r->rosprir;
        else if (column == QLatin1String("OKPO")) field = &r->okpo;
        else if (column == QLatin1String("OKVED")) field = &r->okved;
        else if (column == QLatin1String("OKONH")) field = &r->okonh;
        else if (column == QLatin1String("OKATO")) field = &r->okato;
        else if (column == QLatin1String("OKTMO")) field = &r->oktmo;
        else if (column == QLatin1String("OKOGU")) field = &r->okogu;
        else if (column == QLatin1String("OKOPF")) field = &r->okopf;
        else if (column == QLatin1String("OKFS")) field = &r->okfs;
        else if (column == QLatin1String("COMPILEDFORMPOST")) field = &r->compiledFormPost;
        else if (column == QLatin1String("COMPILEDFORMNAME")) field = &r->compiledFormName;
        else if (column == QLatin1String("COMPILERPHONE")) field = &r->compilerPhone;
        else if (column == QLatin1String("DOCUMENTDATE")) {
            parseDate(column, value);
            field = &r->documentDate;
        } else if (column == QLatin1String("NUMBEROFBURIALOBJECTS")) {
            count = parseNumber(column, value);
            burialFields = true;
        } else if (column == QLatin1String("NUMBEROFBURIALOBJECTSNOTSTD")) {
            notStandard = parseNumber(column, value);
            burialFields = true;
        } else if (column == QLatin1String("AREAOFBURIALOBJETS")) {
            area = parseNumber(column, value);
            burialFields = true;
        } else {
            // An unknown column throws before either write, so nothing is stored.
            throw UsageError{QStringLiteral("Неизвестный столбец: %1").arg(column)};
        }
        if (field) {
            *field = value;
            editorFields = true;
        }
    }
    // A Declined save ends the command as Cancelled, and the burial figures are then not written.
    // Any other save outcome goes on to the figures and ends as Done.
    if (editorFields && YearOps::save(*dm, *c.messenger, *r) == YearOps::SaveOutcome::Declined)
        return Cancelled;
    if (burialFields)
        YearOps::setBurialFigures(*dm, yearId, count, notStandard, area);
    return Done;
}

int yearDelete(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    if (YearOps::remove(*dm, *c.messenger, yearId))
        return Done;
    // A false result is Cancelled only when the messenger recorded a declined question; otherwise
    // it is Refused.
    return c.messenger->declined() ? Cancelled : Refused;
}

int objects(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    // Objects are read directly from the OBJECTS table for the year, in ascending _ID_OBJECT
    // order. The six columns are printed as they come, nulls included.
    QSqlQuery q = Sql::exec(dm->working(),
                            QStringLiteral("select \"_ID_OBJECT\", NAME, ADDRESS, OKATO, OKTMO, IDP from OBJECTS "
                                           "where \"ID_YEAR\"=? order by \"_ID_OBJECT\""),
                            {yearId});
    QList<QVariantList> rows;
    while (q.next())
        rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    printListing(*c.out, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("okato"),
                          QStringLiteral("oktmo"), QStringLiteral("idp")},
                 rows);
    return Done;
}

} // namespace

void registerStorageCommands(CommandTable &table)
{
    table.append({QStringLiteral("init"), {}, init,
                  QString(),
                  QStringLiteral("создать недостающие базы данных в папке программы")});
    table.append({QStringLiteral("orgs"), {}, orgs,
                  QString(),
                  QStringLiteral("список организаций: id, name")});
    table.append({QStringLiteral("org-add"), {}, orgAdd,
                  QStringLiteral("NAME"),
                  QStringLiteral("добавить организацию; выводит её код")});
    table.append({QStringLiteral("org-set"), {}, orgSet,
                  QStringLiteral("ORGID COLUMN=VALUE…"),
                  QStringLiteral("изменить реквизиты организации и сохранить, как редактор")});
    table.append({QStringLiteral("org-delete"), {}, orgDelete,
                  QStringLiteral("ORGID"),
                  QStringLiteral("удалить организацию со всеми её годами")});
    table.append({QStringLiteral("years"), {}, years,
                  QStringLiteral("ORGID"),
                  QStringLiteral("список отчетных годов организации: id, year")});
    table.append({QStringLiteral("year-add"), {}, yearAdd,
                  QStringLiteral("ORGID YEAR [--no-copy]"),
                  QStringLiteral("добавить отчетный год; выводит его код")});
    table.append({QStringLiteral("year-set"), {}, yearSet,
                  QStringLiteral("YEARID COLUMN=VALUE…"),
                  QStringLiteral("изменить реквизиты года и данные об объектах захоронения")});
    table.append({QStringLiteral("year-delete"), {}, yearDelete,
                  QStringLiteral("YEARID"),
                  QStringLiteral("удалить отчетный год со всеми его строками")});
    table.append({QStringLiteral("objects"), {}, objects,
                  QStringLiteral("YEARID"),
                  QStringLiteral("список объектов года: id, name, address, okato, oktmo, idp")});
}

} // namespace Cli
