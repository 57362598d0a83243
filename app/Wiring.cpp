#include "Wiring.h"

#include "ObjectWindows.h"
#include "ReportActions.h"
#include "TMF.h"

namespace {

// The annual table again in the view it had (hooks().show2tp reads the current object).
void reloadAnnual(TMF &mf)
{
    if (mf.hooks().show2tp)
        mf.hooks().show2tp();
}

void wireObjectCommands(TMF &mf)
{
    mf.setCommand(TMF::Command::ObjectManager, [&mf] {
        QList<int> changed;
        ObjectWindows::manageObjects(mf.dm(), mf.messenger(), &mf, mf.currentYear(), &changed);
        if (mf.hooks().loadObjects)
            mf.hooks().loadObjects();
        if (!changed.isEmpty() && (mf.currentObject() == 0 || changed.contains(mf.currentObject())))
            reloadAnnual(mf);
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::ChooseObject, [&mf] {
        if (const std::optional<int> object = ObjectWindows::pickObject(mf.dm(), mf.messenger(), &mf, mf.currentYear(), mf.currentObject())) {
            mf.setCurrentObject(*object);
            reloadAnnual(mf);
        }
    }, TMF::Needs::Year);
    mf.setCommand(TMF::Command::BuildAnnual, [&mf] {
        if (mf.hooks().postQuarterlyEdit)
            mf.hooks().postQuarterlyEdit();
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

    wireObjectCommands(mf);
}
