#pragma once

#include "ReportCommands.h"

class Messenger;
class QWidget;
class TDM;

// Entry points of the main window's report buttons. `parent` is the main window: dialogs open over it and it is
// brought to the front before a workbook opens. The caller saves a pending edit of the annual table first.
namespace ReportActions {

void exportToXml(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection);
void exportToExcel(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection);
void openReportFolder(QWidget *parent, TDM &dm, Messenger &messenger, const ReportCommands::Selection &selection);

// The folder chooser; empty when cancelled.
QString chooseFolder(QWidget *parent, Messenger &messenger, const QString &startFolder);

} // namespace ReportActions
