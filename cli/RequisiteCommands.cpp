/*
 * Registers two commands that read reference data and run the pre-report checks without producing
 * a report. offices prints the supervising-office table. check runs either the XML or the Excel
 * readiness checks for a year and object, sends their messages to stdout, and turns each
 * ReadinessCheck outcome into an exit code through exitOf.
 */
#include "Cli.h"

#include "ReadinessCheck.h"
#include "SupervisingOffices.h"
#include "TDM.h"
#include "YearOps.h"

#include <QTextStream>

namespace Cli {

namespace {

int offices(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({});
    // The opened data is not used by the listing. The call only makes the command end as Refused
    // when the data cannot be opened.
    if (!c.open())
        return Refused;
    QList<QVariantList> rows;
    // Rows are numbered from 1 in the order SupervisingOffices::all returns them.
    int no = 0;
    for (const SupervisingOffice &office : SupervisingOffices::all())
        rows.append({++no, office.shortName, office.code, office.fullName});
    printListing(*c.out, {QStringLiteral("no"), QStringLiteral("short_name"), QStringLiteral("code"), QStringLiteral("full_name")},
                 rows);
    return Done;
}

int exitOf(ReadinessCheck::Outcome outcome)
{
    switch (outcome) {
    case ReadinessCheck::Outcome::GoOn: return Done;
    case ReadinessCheck::Outcome::Stopped: return Refused;
    case ReadinessCheck::Outcome::Cancelled: return Cancelled;
    }
    // Reached only for a value outside the three listed outcomes, which is treated as Refused.
    return Refused;
}

int check(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--xml"), QStringLiteral("--excel")});
    const bool xml = args.has(QStringLiteral("--xml"));
    // Passing both flags, or neither, is a usage error. --xml alone selects the XML checks;
    // --excel alone selects the Excel checks.
    if (xml == args.has(QStringLiteral("--excel")))
        throw UsageError{QStringLiteral("Укажите одно из --xml и --excel.")};
    const ReadinessCheck::Selection selection{args.id(0), args.id(1)};
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // -1 stands for "no year chosen", as in the main window.
    if (selection.yearId != -1 && YearOps::organizationOf(*dm, selection.yearId) == 0)
        return notFound(c, selection.yearId);

    c.messenger->setMessagesToStdout(true);
    if (xml)
        return exitOf(ReadinessCheck::xml(*dm, *c.messenger, selection));
    // The Excel checks run in two stages. The second stage runs only when the preconditions return
    // GoOn; otherwise their outcome is the exit.
    const ReadinessCheck::Outcome before = ReadinessCheck::excelPreconditions(*dm, *c.messenger, selection);
    if (before != ReadinessCheck::Outcome::GoOn)
        return exitOf(before);
    // The save-options dialog is taken as "Сохранить в папку по умолчанию".
    return exitOf(ReadinessCheck::excel(*dm, *c.messenger, selection));
}

} // namespace

void registerRequisiteCommands(CommandTable &table)
{
    table.append({QStringLiteral("offices"), {}, offices,
                  QString(),
                  QStringLiteral("таблица территориальных органов: no, short_name, code, full_name")});
    table.append({QStringLiteral("check"), {}, check,
                  QStringLiteral("YEARID OBJECTID (--xml | --excel)"),
                  QStringLiteral("проверки перед формированием отчета; сообщения на stdout")});
}

} // namespace Cli
