/*
 * Registers the two report-building commands, report-xml and report-xlsx. Both follow the same
 * sequence: check the arguments, open the data, load the year, run the readiness checks through
 * the messenger, then write the file and print its path. Argument errors are raised as UsageError
 * before any data is opened. When the checks stop a command, stopped turns a declined question
 * into Cancelled and any other stop into Refused.
 */
#include "Cli.h"

#include "ReportCommands.h"
#include "ReportFolders.h"
#include "ScriptedDesktop.h"
#include "TDM.h"
#include "YearOps.h"

#include <QDir>
#include <QTextStream>

namespace Cli {

namespace {

// Exit code after the readiness checks stopped a command: a question answered No is a cancel.
int stopped(const Context &c)
{
    return c.messenger->declined() ? Cancelled : Refused;
}

// Takes YEARID and OBJECTID. With --out-dir, a relative directory is resolved against the current
// directory into an absolute path. Without it, an empty string is passed to writeXml.
int reportXml(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--out-dir")});
    const int yearId = args.id(0);
    const int objectId = args.id(1);
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    if (!YearOps::load(*dm, yearId))
        return notFound(c, yearId);
    // The third field of the selection is passed as false here and in the workbook command alike.
    if (!ReportCommands::checkXml(*dm, *c.messenger, {yearId, objectId, false}))
        return stopped(c);
    const QString outDir = args.has(QStringLiteral("--out-dir"))
                               ? QDir(args.option(QStringLiteral("--out-dir"))).absolutePath()
                               : QString();
    const std::optional<QString> path = ReportCommands::writeXml(*dm, *c.messenger, yearId, objectId, outDir);
    // A failed XML write is always Refused. The workbook command below also checks whether a
    // question was declined.
    if (!path)
        return Refused;
    *c.out << *path << '\n';
    return Done;
}

int reportXlsx(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--out")});
    const int yearId = args.id(0);
    const int objectId = args.id(1);
    // An --out given with an empty value is a usage error, raised before the data is opened.
    // Without --out, target keeps its default settings.
    if (args.has(QStringLiteral("--out")) && args.option(QStringLiteral("--out")).isEmpty())
        throw UsageError{QStringLiteral("Параметру --out нужно имя файла.")};
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    if (!YearOps::load(*dm, yearId))
        return notFound(c, yearId);
    // The save-options dialog is taken as "Сохранить в папку по умолчанию".
    ScriptedDesktop desktop;
    if (!ReportCommands::checkExcel(*dm, *c.messenger, {yearId, objectId, false}, desktop))
        return stopped(c);
    ReportCommands::WorkbookTarget target;
    if (args.has(QStringLiteral("--out"))) {
        target.defaultFolder = false;
        // The given name is made absolute against the current directory and passed through
        // withWorkbookSuffix. The result replaces the default-folder target.
        target.path = ReportFolders::withWorkbookSuffix(QDir().absoluteFilePath(args.option(QStringLiteral("--out"))));
    }
    const std::optional<QString> path = ReportCommands::writeWorkbook(*dm, *c.messenger, yearId, objectId, target);
    // Unlike the XML command, a declined question during writing ends as Cancelled rather than
    // Refused.
    if (!path)
        return c.messenger->declined() ? Cancelled : Refused;
    *c.out << *path << '\n';
    // The notice is sent only after the path has been printed.
    c.messenger->notice(ReportCommands::textE3());
    return Done;
}

} // namespace

void registerReportCommands(CommandTable &table)
{
    table.append({QStringLiteral("report-xml"), {QStringLiteral("--out-dir")}, reportXml,
                  QStringLiteral("YEARID OBJECTID [--out-dir DIR]"),
                  QStringLiteral("сформировать отчет в XML; выводит путь файла")});
    table.append({QStringLiteral("report-xlsx"), {QStringLiteral("--out")}, reportXlsx,
                  QStringLiteral("YEARID OBJECTID [--out FILE]"),
                  QStringLiteral("сформировать отчет в Excel; выводит путь файла")});
}

} // namespace Cli
