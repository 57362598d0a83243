/*
 * Implements commands that edit year objects and negative-impact objects (ObjectsNV), move annual
 * rows, and run the annual build, carry-over, clearing and reconciliation. Each handler checks the
 * counts and options, parses ids, then opens the databases. It uses openYear when given a year id,
 * which also verifies the year exists, and c.open otherwise. It then calls one operation module
 * and maps the outcome to Done, Refused or Cancelled. Errors and notices go through the context's
 * messenger, and listings go to stdout through printListing.
 */
#include "Cli.h"

#include "AnnualBuild.h"
#include "AnnualClear.h"
#include "CarryOver.h"
#include "ObjectNvOps.h"
#include "ObjectOps.h"
#include "Reconciliation.h"
#include "RecordChooser.h"
#include "RowMove.h"
#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

#include <QTextStream>

namespace Cli {

namespace {

// Used when ObjectOps::add returns no id or ObjectOps::save returns false. This code takes either
// result to mean an empty name.
QString emptyNameText()
{
    return QStringLiteral("Название объекта не может быть пустым.");
}

// A non-number fails inside Args::id; range-checking then rejects values such as "0" or "5" with a
// usage error.
int quarterArg(const Args &args, int i)
{
    const int q = args.id(i);
    if (q < 1 || q > 4)
        throw UsageError{QStringLiteral("Квартал принимает 1..4: %1").arg(args.at(i))};
    return q;
}

// Form "YEARID NAME". On success, only the new object's id is printed.
int objectAdd(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    const std::optional<int> id = ObjectOps::add(*dm, yearId, args.at(1));
    if (!id) {
        c.messenger->error(emptyNameText());
        return Refused;
    }
    *c.out << *id << '\n';
    return Done;
}

// Pairs without "=" are rejected before the databases open. An unknown column, however, is only
// detected after the object is loaded, and it throws before save, so nothing is written. When a
// column repeats, the later pair wins: NAME=a NAME=b stores "b".
int objectSet(Context &c, const Args &args)
{
    args.expectCount(2, -1);
    args.expectOptions({});
    const int objectId = args.id(0);
    const auto pairs = columnValues(args.from(1));
    std::optional<YearObject> o;
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    o = ObjectOps::load(*dm, objectId);
    if (!o)
        return notFound(c, objectId);
    for (const auto &[column, value] : pairs) {
        if (column == QLatin1String("NAME")) o->name = value;
        else if (column == QLatin1String("ADDRESS")) o->address = value;
        else if (column == QLatin1String("OKATO")) o->okato = value;
        else if (column == QLatin1String("OKTMO")) o->oktmo = value;
        else throw UsageError{QStringLiteral("Неизвестный столбец: %1").arg(column)};
    }
    if (!ObjectOps::save(*dm, *o)) {
        c.messenger->error(emptyNameText());
        return Refused;
    }
    return Done;
}

// The existence check comes first so that a missing id exits 1 via notFound. A false result from
// remove (for example, a declined question) exits 3.
int objectDelete(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int objectId = args.id(0);
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    if (!ObjectOps::load(*dm, objectId))
        return notFound(c, objectId);
    return ObjectOps::remove(*dm, *c.messenger, objectId) ? Done : Cancelled;
}

// The header has 5 fixed names plus 9 flag names, matching the 14 values read per row. The order
// array must follow the select's flag column order, or headings and values would be misaligned.
int objectsNv(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({});
    const int yearId = args.id(0);
    const int quarter = quarterArg(args, 1);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    QStringList header{QStringLiteral("id"), QStringLiteral("id_nv"), QStringLiteral("namenv"), QStringLiteral("name"),
                       QStringLiteral("address")};
    const NvFlags::Flag order[] = {NvFlags::Import,        NvFlags::IsUsed,         NvFlags::IsInactive,
                                   NvFlags::IsStorage,     NvFlags::IsBurial,       NvFlags::IsOtherStorage,
                                   NvFlags::IsOtherBurial, NvFlags::IsOwnStorage,   NvFlags::IsOwnBurial};
    for (NvFlags::Flag f : order)
        header << NvFlags::column(f).toLower();
    // Flags print as stored, so a NULL stays visible as empty.
    QSqlQuery q = Sql::exec(dm->working(),
                            QStringLiteral("select \"_ID_OBJECTNV\", ID_NV, NAMENV, NAME, ADDRESS, IMPORT, ISUSED, ISINACTIVE, "
                                           "ISSTORAGE, ISBURIAL, ISOTHERSTORAGE, ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL "
                                           "from ObjectsNV where ID_Year = ? and Quarter = ? order by \"_ID_OBJECTNV\""),
                            {yearId, quarter});
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 14; ++i)
            row << q.value(i);
        rows << row;
    }
    printListing(*c.out, header, rows);
    return Done;
}

// Each value must be exactly "T" or "F", and this is checked before the databases open. Clicks are
// applied through NvFlags::clicked in command-line order, and the flags are stored only when the
// result differs from what was loaded.
int objectNvSet(Context &c, const Args &args)
{
    args.expectCount(2, -1);
    args.expectOptions({});
    const int id = args.id(0);
    QList<QPair<NvFlags::Flag, bool>> clicks;
    for (const auto &[column, value] : columnValues(args.from(1))) {
        const std::optional<NvFlags::Flag> flag = NvFlags::fromColumn(column);
        if (!flag)
            throw UsageError{QStringLiteral("Неизвестный столбец: %1").arg(column)};
        if (value != QLatin1String("T") && value != QLatin1String("F"))
            throw UsageError{QStringLiteral("Флаг %1 принимает T или F: %2").arg(column, value)};
        clicks.append({*flag, value == QLatin1String("T")});
    }
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    const std::optional<ObjectNv> o = ObjectNvOps::load(*dm, id);
    if (!o)
        return notFound(c, id);
    NvFlags flags = o->flags;
    for (const auto &[flag, value] : clicks)
        flags = flags.clicked(flag, value);
    if (flags != o->flags)
        ObjectNvOps::storeFlags(*dm, id, flags);
    return Done;
}

int rowMove(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({});
    const int rowId = args.id(0);
    const int objectId = args.id(1);
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // NoRow reports the row id and NoObject reports the object id. The return after the switch
    // covers any value outside the listed cases.
    switch (RowMove::move(*dm, rowId, objectId)) {
    case RowMove::Outcome::Moved: return Done;
    case RowMove::Outcome::NoRow: return notFound(c, rowId);
    case RowMove::Outcome::NoObject: return notFound(c, objectId);
    case RowMove::Outcome::OtherYear:
        c.messenger->error(QStringLiteral("Объект %1 относится к другому отчетному году.").arg(objectId));
        return Refused;
    }
    return Refused;
}

int buildAnnual(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({QStringLiteral("--split")});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    const AnnualBuild::Split split = args.has(QStringLiteral("--split")) ? AnnualBuild::Split::Yes : AnnualBuild::Split::No;
    // NoYear and NoQuarterlyRows both exit 1, while a build that was cancelled exits 3.
    switch (AnnualBuild::build(*dm, *c.messenger, yearId, split).outcome) {
    case AnnualBuild::Outcome::Built: return Done;
    case AnnualBuild::Outcome::Cancelled: return Cancelled;
    case AnnualBuild::Outcome::NoYear:
    case AnnualBuild::Outcome::NoQuarterlyRows: return Refused;
    }
    return Refused;
}

// --choose: "first" takes the candidate with the lowest id, "skip" leaves the row as "Пропустить" does.
class ScriptChooser : public RecordChooser
{
public:
    explicit ScriptChooser(bool first) : m_first(first) {}
    // Returns an index into candidates, not an id: for ids {12, 5, 9} it returns 1. With "skip",
    // or when there are no candidates, it returns nullopt.
    std::optional<int> choose(const WasteRow &, const QList<WasteRow> &candidates, const QSet<int> &) override
    {
        if (!m_first || candidates.isEmpty())
            return std::nullopt;
        int best = 0;
        for (int i = 1; i < candidates.size(); ++i)
            if (candidates.at(i).id < candidates.at(best).id)
                best = i;
        return best;
    }

private:
    bool m_first;
};

// Form "YEARID [--object OBJECTID] [--choose first|skip]", where --choose defaults to "skip". An
// objectId of 0 is passed through unchanged, so "--object 0" behaves the same as omitting
// --object.
int carryOver(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({QStringLiteral("--object"), QStringLiteral("--choose")});
    const int yearId = args.id(0);
    int objectId = 0;
    if (args.has(QStringLiteral("--object"))) {
        bool ok = false;
        objectId = args.option(QStringLiteral("--object")).toInt(&ok);
        if (!ok)
            throw UsageError{QStringLiteral("Ожидался числовой код записи: %1").arg(args.option(QStringLiteral("--object")))};
    }
    const QString choose = args.has(QStringLiteral("--choose")) ? args.option(QStringLiteral("--choose")) : QStringLiteral("skip");
    if (choose != QLatin1String("first") && choose != QLatin1String("skip"))
        throw UsageError{QStringLiteral("--choose принимает first или skip: %1").arg(choose)};
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    // A given object must exist and belong to YEARID; otherwise the command exits 1 before
    // CarryOver runs.
    if (objectId != 0) {
        const std::optional<YearObject> object = ObjectOps::load(*dm, objectId);
        if (!object)
            return notFound(c, objectId);
        if (object->yearId != yearId) {
            c.messenger->error(QStringLiteral("Объект %1 относится к другому отчетному году.").arg(objectId));
            return Refused;
        }
    }
    ScriptChooser chooser(choose == QLatin1String("first"));
    switch (CarryOver::run(*dm, *c.messenger, yearId, objectId, chooser).outcome) {
    case CarryOver::Outcome::Done: return Done;
    case CarryOver::Outcome::Cancelled: return Cancelled;
    case CarryOver::Outcome::NoPreviousYear:
    case CarryOver::Outcome::NoYear: return Refused;
    }
    return Refused;
}

int annualClear(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    return AnnualClear::clear(*dm, *c.messenger, yearId) ? Done : Cancelled;
}

// Skipped checks are announced as notices. Absent values and a zero graph print as empty cells.
// The exit code is 0 only when no differences were found and 1 when any were.
int reconcile(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    const int yearId = args.id(0);
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    const Reconciliation::Result result = Reconciliation::run(*dm, yearId);
    if (result.yearSkipped)
        c.messenger->notice(Reconciliation::noPreviousYearText());
    if (result.quartersSkipped)
        c.messenger->notice(Reconciliation::noQuarterlyRowsText());
    const auto number = [](const std::optional<Quantity> &q) { return q ? QVariant(q->text()) : QVariant(); };
    QList<QVariantList> rows;
    for (const Reconciliation::Difference &d : result.differences)
        rows << QVariantList{Reconciliation::kindName(d.kind), d.fkko, d.dangerClass, d.name,
                             d.graph ? QVariant(d.graph) : QVariant(), number(d.value), number(d.other), d.difference().text()};
    printListing(*c.out,
                 {QStringLiteral("kind"), QStringLiteral("fkko"), QStringLiteral("class"), QStringLiteral("name"), QStringLiteral("graph"),
                  QStringLiteral("value"), QStringLiteral("other"), QStringLiteral("difference")},
                 rows);
    return rows.isEmpty() ? Done : Refused;
}

} // namespace

// Commands are appended in the order `--help` lists them. Only carry-over declares value options;
// the options of the other commands here, such as --split, are flags.
void registerObjectCommands(CommandTable &table)
{
    table.append({QStringLiteral("object-add"), {}, objectAdd,
                  QStringLiteral("YEARID NAME"),
                  QStringLiteral("добавить объект года; выводит его код")});
    table.append({QStringLiteral("object-set"), {}, objectSet,
                  QStringLiteral("OBJECTID COLUMN=VALUE…"),
                  QStringLiteral("изменить NAME, ADDRESS, OKATO, OKTMO объекта")});
    table.append({QStringLiteral("object-delete"), {}, objectDelete,
                  QStringLiteral("OBJECTID"),
                  QStringLiteral("удалить объект со всеми его строками")});
    table.append({QStringLiteral("objectsnv"), {}, objectsNv,
                  QStringLiteral("YEARID Q"),
                  QStringLiteral("объекты негативного воздействия квартала и их признаки")});
    table.append({QStringLiteral("objectnv-set"), {}, objectNvSet,
                  QStringLiteral("OBJECTNVID FLAG=T|F…"),
                  QStringLiteral("изменить признаки объекта негативного воздействия")});
    table.append({QStringLiteral("row-move"), {}, rowMove,
                  QStringLiteral("ROWID OBJECTID"),
                  QStringLiteral("перенести строку годовой таблицы в другой объект года")});
    table.append({QStringLiteral("build-annual"), {}, buildAnnual,
                  QStringLiteral("YEARID [--split]"),
                  QStringLiteral("сформировать годовую таблицу из квартальных")});
    table.append({QStringLiteral("carry-over"), {QStringLiteral("--object"), QStringLiteral("--choose")}, carryOver,
                  QStringLiteral("YEARID [--object OBJECTID] [--choose first|skip]"),
                  QStringLiteral("остаток с прошлого года в графу 1")});
    table.append({QStringLiteral("annual-clear"), {}, annualClear,
                  QStringLiteral("YEARID"),
                  QStringLiteral("очистить годовую таблицу")});
    table.append({QStringLiteral("reconcile"), {}, reconcile,
                  QStringLiteral("YEARID"),
                  QStringLiteral("сверка с прошлым годом и с квартальными отчетами")});
}

} // namespace Cli
