#include "Wiring.h"

#include "ReportActions.h"
#include "TMF.h"

#include "AnnualGridModel.h"
#include "AnnualWastePage.h"
#include "DisplaySettings.h"
#include "QuarterlyGridModel.h"
#include "QuarterlyWastePage.h"
#include "TDM.h"
#include "TFormSettings.h"
#include "WasteWindows.h"

#include <QAbstractButton>

namespace {

// The waste grids on the pages "Квартальные отчеты" and "Форма 2-ТП", the burial fields, the settings dialog.
void wireWasteWindows(TMF &mf)
{
    auto *waste = new WasteWindows(mf.dm(), mf.messenger(), DisplaySettings::filePath(mf.dm().programFolder()), &mf);
    // The pages work on the main window's selection as it stands when they are called.
    const auto sync = [&mf, waste] {
        waste->setSelection(mf.currentOrganization(), mf.currentYear(), mf.currentObject(), mf.currentQuarter());
    };
    mf.setPageContent(TMF::Page::Annual, waste->annualPage());
    mf.setPageContent(TMF::Page::Quarterly, waste->quarterlyPage());
    waste->bindBurialFields(mf.burialField(0), mf.burialField(1), mf.burialField(2));
    QObject::connect(waste->annualPage(), &AnnualWastePage::xmlReportEnabled, &mf, [&mf](bool enabled) {
        if (QAbstractButton *button = mf.button(TMF::Command::ExportXml))
            button->setEnabled(enabled);
    });

    TMF::Hooks &hooks = mf.hooks();
    hooks.organizationChosen = [waste, sync](int) { sync(); waste->organizationChosen(); };
    hooks.showBurialFigures = [waste, sync] { sync(); waste->showBurialFigures(); };
    hooks.show2tp = [&mf, waste, sync] {
        sync();
        waste->annualPage()->show2tp(0);
        mf.setCurrentObject(0);
    };
    hooks.show2tpQ = [waste, sync] { sync(); waste->quarterlyPage()->show2tpQ(); };
    // The row is posted in the quarter it belongs to, before the quarter changes.
    hooks.postQuarterlyEdit = [waste] { waste->quarterlyPage()->model()->submit(); };
    hooks.postEdits = [waste] { waste->postEdits(); };
    hooks.closeTables = [waste, sync] { sync(); waste->closeTables(); };

    mf.setCommand(TMF::Command::AddWaste, [waste, sync] { sync(); waste->annualPage()->b_addGarbageClick(); });
    mf.setCommand(TMF::Command::DeleteWaste, [waste, sync] { sync(); waste->annualPage()->b_delGarbageClick(); });
    mf.setCommand(TMF::Command::AddWasteQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_addGarbageQClick(); });
    mf.setCommand(TMF::Command::DeleteWasteQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_delGarbageQClick(); });
    mf.setCommand(TMF::Command::ClearQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_clearTableQClick(); });
    mf.setCommand(TMF::Command::Settings, [waste] { waste->settings()->exec(); });
}

} // namespace

void wireCommands(TMF &mf)
{
    // Each subsystem adds its line here, e.g.
    // mf.setCommand(TMF::Command::EditOrganization, [&mf] { ... }, TMF::Needs::Organization);
    (void)mf;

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

    wireWasteWindows(mf);
}
