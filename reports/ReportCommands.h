#pragma once

#include "ReadinessCheck.h"
#include "ReportData.h"
#include "ReportDesktop.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Messenger;
class TDM;

// The report commands of the main window and the command line.
namespace ReportCommands {

// The current selection the commands work on: year id (-1 when none) and object id (0 = whole organization).
using Selection = ReadinessCheck::Selection;

// Finds the supervising office by its exact short name.
using OfficeLookup = std::function<std::optional<ReportOffice>(const QString &shortName)>;
// The program's table of supervising offices.
OfficeLookup officeTable();

// Caption of the main window's button that opens the report folder (the line break is part of it).
QString openFolderCaption();

// The readiness checks of the XML report; false when they stopped the command (the messages were shown).
bool checkXml(TDM &dm, Messenger &messenger, const Selection &selection);
// The readiness checks of the workbook with the save-options dialog between them; nothing when they stopped.
std::optional<ReportDesktop::ExportOptions> checkExcel(TDM &dm, Messenger &messenger, const Selection &selection,
                                               ReportDesktop &desktop);

// "Сформировать отчет в XML": readiness checks, the file, the question that opens the folder.
void sRB_exportToXMLClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop);
// "Сформировать отчет в Excel": readiness checks with the save-options dialog, the workbook, then it is opened.
void sRB_exportToExcelClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop);
// "Отрыть папку\r\nс отчетом": opens the year's report folder when it exists; silent otherwise.
void sB_OpenExcelDirClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop);

// Writing part of the XML report, after the readiness checks said "go on". Into the report folder tree, or
// straight into `outDir` when it is not empty. Shows X1, X2, X3 or X5 as they arise; returns the file's path.
std::optional<QString> writeXml(TDM &dm, Messenger &messenger, int yearId, int objectId,
                                const QString &outDir = QString(), const QDateTime &stamp = QDateTime::currentDateTime(),
                                const OfficeLookup &offices = officeTable());

// Where the workbook goes: the default folder (question E1 when the file exists) or a file chosen by the user
// (replaced without a question).
struct WorkbookTarget
{
    bool defaultFolder = true;
    QString path; // with defaultFolder false
};

// Writing part of the workbook report, after the readiness checks. Shows E1, E4 or E5 as they arise; returns the
// file's path when the workbook was written. Nothing is opened.
std::optional<QString> writeWorkbook(TDM &dm, Messenger &messenger, int yearId, int objectId,
                                     const WorkbookTarget &target);
// The default folder's file name of the workbook, for the command line and the dialogs.
std::optional<QString> defaultWorkbookPath(TDM &dm, int yearId);

// The texts of the commands' messages.
QString textX1();
QString textX2();
QString textX3();
QString textX4();
QString textX5();
QString textE1();
QString textE3();
QString textE4();
QString textE5();

} // namespace ReportCommands
