#include "Wiring.h"

#include "ObjectWindows.h"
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

void reloadAnnual(TMF &mf);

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
    // The view of the current object: 0 the whole organization, else that object's rows.
    hooks.show2tp = [&mf, waste, sync] {
        sync();
        waste->annualPage()->show2tp(mf.currentObject() == 0 ? 0 : 5, mf.currentObject());
    };
    hooks.show2tpQ = [waste, sync] { sync(); waste->quarterlyPage()->show2tpQ(); };
    // The row is posted in the quarter it belongs to, before the quarter changes.
    hooks.postQuarterlyEdit = [waste] { waste->quarterlyPage()->model()->submit(); };
    hooks.postEdits = [waste] { waste->postEdits(); };
    hooks.commitEdits = [waste] { return waste->commitEdits(); };
    hooks.unpostedValues = [waste] { return waste->unpostedValues(); };
    hooks.closeTables = [waste, sync] { sync(); waste->closeTables(); };

    mf.setCommand(TMF::Command::AddWaste, [waste, sync] { sync(); waste->annualPage()->b_addGarbageClick(); });
    mf.setCommand(TMF::Command::DeleteWaste, [waste, sync] { sync(); waste->annualPage()->b_delGarbageClick(); });
    mf.setCommand(TMF::Command::AddWasteQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_addGarbageQClick(); });
    mf.setCommand(TMF::Command::DeleteWasteQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_delGarbageQClick(); });
    mf.setCommand(TMF::Command::ClearQuarter, [waste, sync] { sync(); waste->quarterlyPage()->sSB_clearTableQClick(); });
    mf.setCommand(TMF::Command::Settings, [waste] { waste->settings()->exec(); });
    // "Перенос веществ": the row moves to another object of the year; the view is shown again.
    waste->annualPage()->transferRow = [&mf, waste](int rowId) {
        const int index = waste->annualPage()->table().indexOf(rowId);
        const int objectId = index >= 0 ? waste->annualPage()->table().row(index).objectId : 0;
        mf.protect([&] {
            if (ObjectWindows::transferRow(mf.dm(), mf.messenger(), &mf, mf.currentOrganization(), mf.currentYear(),
                                           rowId, objectId))
                reloadAnnual(mf);
        });
    };
}

// The annual table again in the view it had (hooks().show2tp reads the current object).
void reloadAnnual(TMF &mf)
{
    if (mf.hooks().show2tp)
        mf.hooks().show2tp();
}

void wireObjectCommands(TMF &mf)
{
    mf.setCommand(TMF::Command::ObjectManager, [&mf] {
        // A renamed or deleted object shows in the annual table at once, not when the manager closes.
        const auto objectChanged = [&mf](int id) {
            if (mf.hooks().loadObjects)
                mf.hooks().loadObjects();
            if (mf.currentObject() == 0 || mf.currentObject() == id)
                reloadAnnual(mf);
        };
        ObjectWindows::manageObjects(mf.dm(), mf.messenger(), &mf, mf.currentYear(), nullptr, objectChanged);
        if (mf.hooks().loadObjects)
            mf.hooks().loadObjects();
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::ChooseObject, [&mf] {
        if (const std::optional<int> object = ObjectWindows::pickObject(mf.dm(), mf.messenger(), &mf, mf.currentYear(), mf.currentObject())) {
            mf.setCurrentObject(*object);
            reloadAnnual(mf);
        }
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::BuildAnnual, [&mf] {
        if (!ObjectWindows::buildAnnual(mf.dm(), mf.messenger(), &mf, mf.currentYear()))
            return;
        mf.setCurrentObject(0);
        if (mf.hooks().loadObjects)
            mf.hooks().loadObjects();
        reloadAnnual(mf);
        mf.selectMenuTab(int(TMF::Page::Annual) + 1);
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::CarryOver, [&mf] {
        if (ObjectWindows::carryOver(mf.dm(), mf.messenger(), &mf, mf.currentYear(), mf.currentObject()))
            reloadAnnual(mf);
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::ClearAnnual, [&mf] {
        if (ObjectWindows::clearAnnual(mf.dm(), mf.messenger(), mf.currentYear()))
            reloadAnnual(mf);
    }, TMF::Needs::Year);
}

} // namespace

void wireCommands(TMF &mf, const QString &openedArchive)
{
    // One line per subsystem.
    wireRequisites(mf);
    wireUpdate(mf);
    wireImport(mf, openedArchive);
    wireBackups(mf);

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

    wireObjectCommands(mf);
    wireWasteWindows(mf);
    wireReconciliation(mf);
}
