/*
 * Registers the commands that list, add, edit and delete rows of the annual and quarterly waste
 * tables, and that clear a quarter. --object selects the annual view and --quarter the quarterly
 * one. Listing and adding load rows through AnnualTable or QuarterlyTable, while editing and
 * deletion go through WasteStore by row id. Adding looks up an FKKO code in the catalogue and
 * hands it to FkkoPicker, then prints the resulting row id. Numeric arguments are checked up front
 * and raise UsageError before the data is opened.
 */
#include "Cli.h"

#include "AnnualTable.h"
#include "FkkoCatalogue.h"
#include "FkkoPicker.h"
#include "QuarterlyTable.h"
#include "TDM.h"
#include "WasteMessages.h"
#include "WasteStore.h"
#include "YearOps.h"

#include <QRegularExpression>
#include <QTextStream>

namespace Cli {

namespace {

// The quarter must parse as an integer from 1 to 4. For example, "2" gives 2, while "0", "5" or
// "Q1" raise UsageError.
int quarterValue(const QString &text)
{
    bool ok = false;
    const int q = text.toInt(&ok);
    if (!ok || q < 1 || q > 4)
        throw UsageError{QStringLiteral("Квартал принимает 1..4: %1").arg(text)};
    return q;
}

// Any integer text is accepted, including zero and negatives. The error message quotes the option
// name together with the text.
int idValue(const QString &option, const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("Ожидался числовой код записи: %1 %2").arg(option, text)};
    return id;
}

// Exactly one of --object and --quarter.
void expectView(const Args &args)
{
    const bool object = args.has(QStringLiteral("--object"));
    const bool quarter = args.has(QStringLiteral("--quarter"));
    if (object == quarter)
        throw UsageError{QStringLiteral("Укажите либо --object, либо --quarter.")};
}

// The second column holds objectId for annual rows and objectNvId for quarterly rows. A null name
// or code and a missing class or graph value become null QVariants, so the listing shows empties
// rather than defaults. One value follows for each entry in row.graphs.
QVariantList listingRow(const WasteRow &row, WasteTable table)
{
    QVariantList v = {row.id, table == WasteTable::Annual ? row.objectId : row.objectNvId,
                      row.name.isNull() ? QVariant() : QVariant(row.name), row.fkko.isNull() ? QVariant() : QVariant(row.fkko),
                      row.dangerClass ? QVariant(*row.dangerClass) : QVariant()};
    for (const auto &g : row.graphs)
        v.append(g ? QVariant(*g) : QVariant());
    return v;
}

int rows(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({QStringLiteral("--object"), QStringLiteral("--quarter")});
    expectView(args);
    const int yearId = args.id(0);
    // expectView has already ensured that exactly one view option is present, so the value
    // belonging to the other view is left at 0.
    const bool annual = args.has(QStringLiteral("--object"));
    const int objectId = annual ? idValue(QStringLiteral("--object"), args.option(QStringLiteral("--object"))) : 0;
    const int quarter = annual ? 0 : quarterValue(args.option(QStringLiteral("--quarter")));
    TDM *dm = openYear(c, yearId);
    if (!dm)
        return Refused;
    QStringList header = {QStringLiteral("id"), QStringLiteral("object"), QStringLiteral("name"), QStringLiteral("fkko"),
                          QStringLiteral("class")};
    // Graph columns are named g1 to gN, where N is WasteGraph::Count; for example, a count of 3
    // gives g1, g2, g3.
    for (int g = 1; g <= WasteGraph::Count; ++g)
        header.append(QStringLiteral("g%1").arg(g));
    QList<QVariantList> listing;
    if (annual) {
        // An object id of 0 skips the existence check and is passed to load unchanged. Any other
        // id must be one of the year's objects.
        if (objectId != 0 && !WasteStore::objectNames(dm->working(), yearId).contains(objectId))
            return notFound(c, objectId);
        // The rows as the annual table shows them: loading balances them.
        AnnualTable table;
        table.load(dm->working(), yearId, objectId);
        for (const WasteRow &row : table.rows())
            listing.append(listingRow(row, WasteTable::Annual));
    } else {
        QuarterlyTable table;
        table.load(dm->working(), yearId, quarter);
        for (const WasteRow &row : table.rows())
            listing.append(listingRow(row, WasteTable::Quarterly));
    }
    printListing(*c.out, header, listing);
    return Done;
}

int rowAdd(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--object"), QStringLiteral("--quarter"), QStringLiteral("--nv")});
    expectView(args);
    const int yearId = args.id(0);
    const QString code = args.at(1);
    const bool annual = args.has(QStringLiteral("--object"));
    // --nv names a quarterly object, so combining it with --object is a usage error.
    if (annual && args.has(QStringLiteral("--nv")))
        throw UsageError{QStringLiteral("Параметр --nv относится только к кварталу.")};
    const int objectId = annual ? idValue(QStringLiteral("--object"), args.option(QStringLiteral("--object"))) : 0;
    // The annual view still puts quarter 1 into the selection. Without --nv, objectNv is 0 and its
    // check below is skipped.
    const int quarter = annual ? 1 : quarterValue(args.option(QStringLiteral("--quarter")));
    const int objectNv = args.has(QStringLiteral("--nv")) ? idValue(QStringLiteral("--nv"), args.option(QStringLiteral("--nv"))) : 0;
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    const QSqlDatabase db = dm->working();
    const int orgId = YearOps::organizationOf(*dm, yearId);
    if (orgId == 0)
        return notFound(c, yearId);
    WasteSelection selection;
    selection.orgId = orgId;
    selection.yearId = yearId;
    selection.objectId = objectId;
    selection.quarter = quarter;

    // For the annual table, checkAdd runs before the object is looked up, and a false result is
    // Refused.
    if (annual) {
        if (!AnnualTable::checkAdd(db, *c.messenger, selection))
            return Refused;
        if (!WasteStore::objectNames(db, yearId).contains(objectId))
            return notFound(c, objectId);
    } else if (objectNv != 0 && !WasteStore::objectNvNames(db, yearId, quarter).contains(objectNv)) {
        return notFound(c, objectNv);
    }
    // Codes are looked up in the service database, not the working one. An unknown code is
    // reported and the command is Refused.
    const std::optional<FkkoCatalogue::Entry> entry = FkkoCatalogue::find(dm->service(), code);
    if (!entry) {
        c.messenger->error(QStringLiteral("Код ФККО %1 не найден в каталоге.").arg(code));
        return Refused;
    }
    // An empty choice ends the command as Refused.
    const std::optional<FkkoPicker::Choice> choice = FkkoPicker::fromCatalogue(*c.messenger, &*entry);
    if (!choice)
        return Refused;

    // The picker works on a freshly loaded table. The printed id is read from the table row at the
    // index the picker returns.
    int id = 0;
    if (annual) {
        AnnualTable table;
        table.load(db, yearId, objectId);
        FkkoPicker picker(WasteTable::Annual, false);
        const FkkoPicker::Outcome out = picker.chooseAnnual(db, *c.messenger, *choice, table, selection);
        id = table.row(out.index).id;
    } else {
        QuarterlyTable table;
        table.load(db, yearId, quarter);
        FkkoPicker picker(WasteTable::Quarterly, false);
        const FkkoPicker::Outcome out = picker.chooseQuarterly(db, *c.messenger, *choice, table, selection, -1, false, objectNv);
        id = table.row(out.index).id;
    }
    *c.out << id << '\n';
    return Done;
}

int rowSet(Context &c, const Args &args)
{
    args.expectCount(2, -1);
    args.expectOptions({QStringLiteral("--quarterly")});
    const int rowId = args.id(0);
    const WasteTable table = args.has(QStringLiteral("--quarterly")) ? WasteTable::Quarterly : WasteTable::Annual;
    // A key is G or g with one or two digits, then "=". The value may be empty or contain
    // newlines. For example, "g7=12,5" gives graph 7 with text "12,5". "G0=1", a number above
    // WasteGraph::Count, "X=1", or a graph that isTypable rejects all raise UsageError before the
    // data is opened.
    static const QRegularExpression key(QStringLiteral("^[Gg]([0-9]{1,2})=(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    QList<QPair<int, QString>> entries;
    for (const QString &pair : args.from(1)) {
        const QRegularExpressionMatch m = key.match(pair);
        const int graph = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (graph < 1 || graph > WasteGraph::Count)
            throw UsageError{QStringLiteral("Ожидалось G<номер графы>=значение: %1").arg(pair)};
        if (!WasteGraph::isTypable(graph, table))
            throw UsageError{QStringLiteral("Графа %1 не вводится, она рассчитывается или закрыта для ввода.").arg(graph)};
        entries.append({graph, m.captured(2)});
    }
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    const QSqlDatabase db = dm->working();
    std::optional<WasteRow> row = WasteStore::row(db, table, rowId);
    if (!row)
        return notFound(c, rowId);
    // Each text goes through checkSetText. Accepted values are set on the row; rejected ones are
    // reported and make the exit Refused, but the accepted graphs are still posted.
    bool allTaken = true;
    for (const auto &[graph, text] : entries) {
        const NumberText::Entry entry = NumberText::checkSetText(text);
        if (entry.accepted) {
            row->setGraph(graph, entry.value);
        } else {
            allTaken = false;
            c.messenger->error(QStringLiteral("Графа %1: значение \"%2\" не является числом и не принято.").arg(graph).arg(text));
        }
    }
    // Annual rows are posted with the organization of the row's own year.
    if (table == WasteTable::Annual)
        WasteStore::postAnnual(db, *row, YearOps::organizationOf(*dm, row->yearId), row->yearId);
    else
        WasteStore::postQuarterly(db, *row);
    return allTaken ? Done : Refused;
}

int rowDelete(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({QStringLiteral("--quarterly")});
    const int rowId = args.id(0);
    const WasteTable table = args.has(QStringLiteral("--quarterly")) ? WasteTable::Quarterly : WasteTable::Annual;
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // The existence check comes before the question, so an unknown id is reported as not found
    // without asking.
    if (!WasteStore::row(dm->working(), table, rowId))
        return notFound(c, rowId);
    // Declining the question leaves the row in place and ends as Cancelled.
    if (!c.messenger->confirm(WasteMessages::deleteRow()))
        return Cancelled;
    WasteStore::remove(dm->working(), table, rowId);
    return Done;
}

int quarterClear(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({});
    const int yearId = args.id(0);
    const int quarter = quarterValue(args.at(1));
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    const int orgId = YearOps::organizationOf(*dm, yearId);
    if (orgId == 0)
        return notFound(c, yearId);
    WasteSelection selection;
    selection.orgId = orgId;
    selection.yearId = yearId;
    selection.quarter = quarter;
    QuarterlyTable table;
    // A false result from clearQuarter is reported as Cancelled.
    return table.clearQuarter(dm->working(), *c.messenger, selection) ? Done : Cancelled;
}

} // namespace

void registerWasteCommands(CommandTable &table)
{
    table.append({QStringLiteral("rows"), {QStringLiteral("--object"), QStringLiteral("--quarter")}, rows,
                  QStringLiteral("YEARID (--object OBJECTID | --quarter Q)"),
                  QStringLiteral("строки годовой или квартальной таблицы отходов")});
    table.append({QStringLiteral("row-add"), {QStringLiteral("--object"), QStringLiteral("--quarter"), QStringLiteral("--nv")}, rowAdd,
                  QStringLiteral("YEARID (--object OBJECTID | --quarter Q [--nv OBJECTNVID]) FKKO"),
                  QStringLiteral("добавить отход по коду ФККО; выводит код строки")});
    table.append({QStringLiteral("row-set"), {}, rowSet,
                  QStringLiteral("ROWID [--quarterly] G<n>=TEXT…"),
                  QStringLiteral("ввести значения граф строки, как в ячейки таблицы")});
    table.append({QStringLiteral("row-delete"), {}, rowDelete,
                  QStringLiteral("ROWID [--quarterly]"),
                  QStringLiteral("удалить строку отхода")});
    table.append({QStringLiteral("quarter-clear"), {}, quarterClear,
                  QStringLiteral("YEARID Q"),
                  QStringLiteral("очистить квартальную таблицу")});
}

} // namespace Cli
