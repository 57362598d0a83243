#include "Wiring.h"

#include "ReportActions.h"
#include "TMF.h"

void wireCommands(TMF &mf)
{
    // One line per subsystem.
    wireRequisites(mf);
    wireUpdate(mf);
    wireImport(mf);

    // Reports: the readiness checks guard the selection themselves.
    const auto selection = [&mf] { return ReportCommands::Selection{mf.currentYear(), mf.currentObject()}; };
    mf.setCommand(TMF::Command::ExportXml, [&mf, selection] {
        ReportActions::exportToXml(&mf, mf.dm(), mf.messenger(), selection());
    });
    mf.setCommand(TMF::Command::ExportExcel, [&mf, selection] {
        ReportActions::exportToExcel(&mf, mf.dm(), mf.messenger(), selection());
    });
    mf.setCommand(TMF::Command::OpenReportFolder, [&mf, selection] {
        ReportActions::openReportFolder(&mf, mf.dm(), mf.messenger(), selection());
    });
}
