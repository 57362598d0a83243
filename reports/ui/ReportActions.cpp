/*
 * Each report button wraps the parent in a WidgetReportDesktop that lives only for the call, and
 * passes it with the selection to the matching ReportCommands handler. chooseFolder runs a modal
 * TPathDialog and returns the chosen path only when the dialog was accepted.
 */
#include "ReportActions.h"

#include "TPathDialog.h"
#include "WidgetReportDesktop.h"

namespace ReportActions {

void exportToXml(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection)
{
    WidgetReportDesktop desktop(parent);
    ReportCommands::sRB_exportToXMLClick(dm, messenger, selection, desktop);
}

void exportToExcel(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection)
{
    WidgetReportDesktop desktop(parent);
    ReportCommands::sRB_exportToExcelClick(dm, messenger, selection, desktop);
}

void openReportFolder(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection)
{
    WidgetReportDesktop desktop(parent);
    ReportCommands::sB_OpenExcelDirClick(dm, messenger, selection, desktop);
}

QString chooseFolder(QWidget *parent, Messenger &messenger, const QString &startFolder)
{
    TPathDialog dialog(messenger, startFolder, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.path() : QString();
}

} // namespace ReportActions
