/*
 * Builds the "Форма 2-ТП" page around an AnnualGridModel and keeps the table, model and grid in
 * step. show2tp is the single load path: it picks the object, loads the table for the current year
 * and sets the read-only state of both model and grid. Every command first submits the edit in
 * progress. Adding or replacing a waste asks AnnualTable's checks and then opens the modal FKKO
 * picker. Deleting a row, or a row written by the picker, refreshes the model and footers and then
 * reselects an entry.
 */
#include "AnnualWastePage.h"

#include "AnnualGridModel.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "TDM.h"
#include "TFormFKKO.h"
#include "WasteUiContext.h"

#include <QAction>

namespace {
// Name, code, class, transfer button, graphs 1..15: fits 1366 pixels with the fixed columns in view.
QList<int> columnWidths()
{
    // The code caption's longest word and "Обезвреживание" (graph 6) must fit whole.
    QList<int> widths{226, 146, 116, 62};
    // One width per graph column after the four leading ones; graph 6 gets 110 so its caption
    // fits.
    for (int g = 1; g <= WasteGraph::Count; ++g)
        widths << (g == 6 ? 110 : 100);
    return widths;
}
} // namespace

AnnualWastePage::AnnualWastePage(const WasteUiContext &context, QWidget *parent)
    : WastePageBase(context, parent),
      m_annualModel(new AnnualGridModel(m_table, *context.dm, *context.messenger, *context.selection, this)),
      m_add(new QAction(QStringLiteral("Добавить отход"), this)),
      m_delete(new QAction(QStringLiteral("Удалить отход"), this))
{
    attach(m_annualModel, columnWidths(), QStringLiteral("2TP_Form"));
    // The page starts read only, before any year has been loaded; show2tp later sets the real
    // state.
    m_annualModel->setReadOnly(true);
    m_grid->setReadOnly(true);
    connect(m_add, &QAction::triggered, this, &AnnualWastePage::b_addGarbageClick);
    connect(m_delete, &QAction::triggered, this, &AnnualWastePage::b_delGarbageClick);
    // Typing into the read-only grid is passed to AnnualTable::checkTyping, which reports through
    // the messenger.
    connect(m_grid->view(), &GridTableView::readOnlyTyping, this, [this] {
        AnnualTable::checkTyping(*m_context.messenger, *m_context.selection);
    });
    connect(m_grid->view(), &GridTableView::deleteRequested, this, &AnnualWastePage::b_delGarbageClick);
    connect(m_grid->view(), &GridTableView::buttonClicked, this, [this](const QModelIndex &index) {
        const int entry = m_annualModel->entryAt(index.row());
        // The button does nothing in a read-only view, on a group header row (entryAt gives a
        // negative value) or when no transfer handler is set.
        if (m_annualModel->isReadOnly() || entry < 0 || !transferRow)
            return;
        // Submitting first lets a pending edit reach the table. Only a row with a nonzero id is
        // handed to the transfer handler.
        m_annualModel->submit();
        if (m_table.row(entry).id != 0)
            transferRow(m_table.row(entry).id);
    });
    applyDisplay();
    // Sets the commands' enabled state and loads the whole-organization view, or closes the table
    // when no year is current.
    yearChanged();
}

void AnnualWastePage::yearChanged()
{
    const bool hasYear = m_context.selection->hasYear();
    m_add->setEnabled(hasYear);
    m_delete->setEnabled(hasYear);
    if (hasYear)
        show2tp(0);
    else
        closeTable();
}

void AnnualWastePage::closeTable()
{
    m_annualModel->submit();
    m_table.close();
    m_annualModel->setReadOnly(true);
    m_grid->setReadOnly(true);
    m_annualModel->reload();
    updateFooters();
}

void AnnualWastePage::show2tp(int mode, int objectId)
{
    m_annualModel->submit();
    // Mode 0 clears the object and disables the XML report; mode 5 selects `objectId` and enables
    // it. Any other mode keeps the current selection and only reloads.
    if (mode == 0) {
        m_context.selection->objectId = 0;
        emit xmlReportEnabled(false);
    } else if (mode == 5) {
        m_context.selection->objectId = objectId;
        emit xmlReportEnabled(true);
    }
    if (!m_context.selection->hasYear()) {
        closeTable();
        return;
    }
    // The whole-organization view is read only; a single object is editable.
    const bool readOnly = m_context.selection->isWholeOrganization();
    guarded([this] { m_table.load(m_context.dm->working(), m_context.selection->yearId, m_context.selection->objectId); });
    m_annualModel->setReadOnly(readOnly);
    m_grid->setReadOnly(readOnly);
    m_annualModel->reload();
    updateFooters();
    // Puts the cursor on the first grid row when the reload produced any rows.
    if (m_annualModel->rowCount() > 0)
        m_grid->view()->setCurrentIndex(m_annualModel->index(0, 0));
}

void AnnualWastePage::updateFooters()
{
    refreshFooters();
}

void AnnualWastePage::applyDisplay()
{
    // A context without display settings falls back to a default AppliedDisplay.
    const AppliedDisplay display = m_context.display ? *m_context.display : AppliedDisplay{};
    applyShape(display.annualFooterRowCount, display.annualGrouping, shownFrozenColumns(display.annualFrozenColumns));
}

void AnnualWastePage::b_addGarbageClick()
{
    m_annualModel->submit();
    // `allowed` starts false, so the picker opens only when checkAdd actually ran and returned
    // true.
    bool allowed = false;
    guarded([&] { allowed = AnnualTable::checkAdd(m_context.dm->working(), *m_context.messenger, *m_context.selection); });
    if (allowed)
        openPicker(false);
}

void AnnualWastePage::b_delGarbageClick()
{
    m_annualModel->submit();
    const int entry = currentEntry();
    // Starts as Refused, so nothing is refreshed unless deleteRow reports Deleted.
    AnnualTable::DeleteOutcome outcome = AnnualTable::DeleteOutcome::Refused;
    guarded([&] { outcome = m_table.deleteRow(m_context.dm->working(), *m_context.messenger, *m_context.selection, entry); });
    if (outcome != AnnualTable::DeleteOutcome::Deleted)
        return;
    m_annualModel->refresh();
    updateFooters();
    // Keeps the cursor at the same position, clamped to the new last row. Deleting entry 5 of 6
    // rows leaves 5 rows, so qMin(5, 4) selects entry 4.
    selectEntry(qMin(entry, m_table.rowCount() - 1));
}

void AnnualWastePage::activateEntry(const QModelIndex &index)
{
    // Only the name and code columns open the replacement picker.
    const int kind = m_annualModel->columnKind(index.column());
    if (kind != WasteGridModel::Name && kind != WasteGridModel::Fkko)
        return;
    bool allowed = false;
    guarded([&] { allowed = AnnualTable::checkReplace(m_context.dm->working(), *m_context.messenger, *m_context.selection); });
    if (allowed)
        openPicker(true);
}

void AnnualWastePage::openPicker(bool replace)
{
    // When replacing, the picker gets the current entry; when adding it gets -1. rowWritten is
    // forwarded to this page while the dialog runs modally.
    TFormFKKO picker(m_context, m_table, replace, replace ? currentEntry() : -1, window());
    connect(&picker, &FkkoPickerWindow::rowWritten, this, &AnnualWastePage::rowWritten);
    picker.exec();
}

void AnnualWastePage::rowWritten(int index)
{
    m_annualModel->refresh();
    updateFooters();
    selectEntry(index);
}
