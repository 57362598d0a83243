#include "Wiring.h"

#include "AnnualWastePage.h"
#include "ReconciliationWindow.h"
#include "TMF.h"

#include <QPointer>

namespace {

// Index in the annual table of the first of `rows` it shows, or -1.
int shownIndex(AnnualWastePage *page, const QList<int> &rows)
{
    for (int id : rows)
        if (const int index = page->table().indexOf(id); index >= 0)
            return index;
    return -1;
}

} // namespace

void wireReconciliation(TMF &mf)
{
    // One window at a time; the command brings it back with a fresh comparison.
    auto window = std::make_shared<QPointer<ReconciliationWindow>>();
    mf.setCommand(TMF::Command::Reconcile, [&mf, window] {
        if (*window && (*window)->property("yearId").toInt() == mf.currentYear()) {
            (*window)->refresh();
            (*window)->raise();
            (*window)->activateWindow();
            return;
        }
        if (*window)
            (*window)->close();
        auto *w = new ReconciliationWindow(mf.dm(), mf.messenger(), mf.currentYear(), &mf);
        w->setProperty("yearId", mf.currentYear());
        // The row is looked for in the view shown; a row of another object is found in the whole-organization view.
        w->selectAnnualRow = [&mf](const QList<int> &rows) {
            auto *page = mf.findChild<AnnualWastePage *>();
            if (!page)
                return false;
            int index = shownIndex(page, rows);
            if (index < 0 && mf.currentObject() != 0 && mf.hooks().show2tp) {
                mf.setCurrentObject(0);
                mf.hooks().show2tp();
                index = shownIndex(page, rows);
            }
            if (index < 0)
                return false;
            mf.selectMenuTab(int(TMF::Page::Annual) + 1);
            page->selectEntry(index);
            return true;
        };
        *window = w;
        w->show();
    }, TMF::Needs::Year);
}
