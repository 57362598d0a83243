/*
 * Builds the quarterly page on WastePageBase: the grid model over the page's own QuarterlyTable,
 * four exclusive quarter actions and the add, delete and clear actions. Each command first submits
 * the model's pending edit and then runs the table operation inside guarded(). The model and
 * footers are reloaded or refreshed only when the operation reports success. show2tpQ loads the
 * table for the selection's year and quarter; without a year it closes the table and makes the
 * grid read only.
 */
#include "QuarterlyWastePage.h"

#include "GridTableView.h"
#include "GroupedGrid.h"
#include "QuarterlyGridModel.h"
#include "TDM.h"
#include "TFormFKKOQ.h"
#include "WasteUiContext.h"

#include <QAction>
#include <QActionGroup>

namespace {
QList<int> columnWidths()
{
    // Three leading shown columns, then one column of 118 for each of the WasteGraph::Count
    // graphs.
    QList<int> widths{282, 146, 116};
    for (int g = 1; g <= WasteGraph::Count; ++g)
        widths << 118;
    return widths;
}
} // namespace

QuarterlyWastePage::QuarterlyWastePage(const WasteUiContext &context, QWidget *parent)
    : WastePageBase(context, parent),
      m_quarterlyModel(new QuarterlyGridModel(m_table, *context.dm, *context.messenger, this)),
      m_quarters(new QActionGroup(this)), m_add(new QAction(QStringLiteral("Добавить отход"), this)),
      m_delete(new QAction(QStringLiteral("Удалить отход"), this)),
      m_clear(new QAction(QStringLiteral("Очистить таблицу"), this))
{
    attach(m_quarterlyModel, columnWidths(), QStringLiteral("Quarters"));
    // Checking one quarter button unchecks the other three.
    m_quarters->setExclusive(true);
    for (int q = 1; q <= 4; ++q) {
        auto *action = new QAction(QString::number(q), m_quarters);
        action->setCheckable(true);
        action->setToolTip(QStringLiteral("Выбрать %1й квартал").arg(q));
        action->setStatusTip(action->toolTip());
        // q is captured by value, so each button passes its own quarter.
        connect(action, &QAction::triggered, this, [this, q] { sSB_Q1Click(q); });
    }
    // The buttons show the selection's quarter before the table is loaded.
    markQuarter();
    connect(m_grid->view(), &GridTableView::deleteRequested, this, &QuarterlyWastePage::sSB_delGarbageQClick);
    connect(m_add, &QAction::triggered, this, &QuarterlyWastePage::sSB_addGarbageQClick);
    connect(m_delete, &QAction::triggered, this, &QuarterlyWastePage::sSB_delGarbageQClick);
    connect(m_clear, &QAction::triggered, this, &QuarterlyWastePage::sSB_clearTableQClick);
    applyDisplay();
    show2tpQ();
}

QAction *QuarterlyWastePage::quarterAction(int quarter) const
{
    // value() gives nullptr for a quarter outside 1..4 instead of indexing out of range.
    return m_quarters->actions().value(quarter - 1);
}

void QuarterlyWastePage::markQuarter()
{
    if (QAction *action = quarterAction(m_context.selection->quarter))
        action->setChecked(true);
}

void QuarterlyWastePage::show2tpQ()
{
    // A pending edit is posted into the table still loaded before that table is replaced.
    m_quarterlyModel->submit();
    markQuarter();
    if (!m_context.selection->hasYear()) {
        closeTable();
        return;
    }
    guarded([this] { m_table.load(m_context.dm->working(), m_context.selection->yearId, m_context.selection->quarter); });
    m_quarterlyModel->setReadOnly(false);
    m_grid->setReadOnly(false);
    m_quarterlyModel->reload();
    updateFootersQuarters();
    // The cursor goes to the first row only when there is one.
    if (m_quarterlyModel->rowCount() > 0)
        m_grid->view()->setCurrentIndex(m_quarterlyModel->index(0, 0));
}

void QuarterlyWastePage::closeTable()
{
    m_quarterlyModel->submit();
    m_table.close();
    m_quarterlyModel->setReadOnly(true);
    m_grid->setReadOnly(true);
    m_quarterlyModel->reload();
    updateFootersQuarters();
}

void QuarterlyWastePage::updateFootersQuarters()
{
    refreshFooters();
}

void QuarterlyWastePage::applyDisplay()
{
    const AppliedDisplay display = m_context.display ? *m_context.display : AppliedDisplay{};
    // With no display settings the AppliedDisplay defaults apply; the frozen count is converted
    // from table columns to shown columns.
    applyShape(display.quarterFooterRowCount, display.quarterGrouping, shownFrozenColumns(display.quarterFrozenColumns));
}

void QuarterlyWastePage::sSB_Q1Click(int quarter)
{
    bool switched = false;
    // The row being edited is posted by the switch itself, in its own quarter.
    const int editing = m_quarterlyModel->pendingEntry();
    guarded([&] {
        switched = m_table.switchQuarter(m_context.dm->working(), *m_context.messenger, *m_context.selection, quarter,
                                         editing);
    });
    // Runs also after a refused switch, so the checked button returns to the quarter that is still
    // selected.
    markQuarter();
    if (!switched)
        return;
    m_quarterlyModel->reload();
    updateFootersQuarters();
    if (m_quarterlyModel->rowCount() > 0)
        m_grid->view()->setCurrentIndex(m_quarterlyModel->index(0, 0));
}

void QuarterlyWastePage::sSB_addGarbageQClick()
{
    m_quarterlyModel->submit();
    if (QuarterlyTable::checkAdd(*m_context.messenger, *m_context.selection))
        openPicker(false);
}

void QuarterlyWastePage::sSB_delGarbageQClick()
{
    m_quarterlyModel->submit();
    // Taken after submit, which can post the row being edited.
    const int entry = currentEntry();
    QuarterlyTable::DeleteOutcome outcome = QuarterlyTable::DeleteOutcome::Refused;
    guarded([&] { outcome = m_table.deleteRow(m_context.dm->working(), *m_context.messenger, *m_context.selection, entry); });
    // Any outcome other than Deleted leaves the grid as it is.
    if (outcome != QuarterlyTable::DeleteOutcome::Deleted)
        return;
    m_quarterlyModel->refresh();
    updateFootersQuarters();
    // Selects the row that took the deleted one's place, or the new last row; e.g. deleting entry
    // 5 of 6 leaves 5 rows and selects 4.
    selectEntry(qMin(entry, m_table.rowCount() - 1));
}

void QuarterlyWastePage::sSB_clearTableQClick()
{
    m_quarterlyModel->submit();
    bool cleared = false;
    guarded([&] { cleared = m_table.clearQuarter(m_context.dm->working(), *m_context.messenger, *m_context.selection); });
    if (!cleared)
        return;
    m_quarterlyModel->reload();
    updateFootersQuarters();
}

void QuarterlyWastePage::activateEntry(const QModelIndex &index)
{
    // Only the name and code columns open the picker, in replace mode.
    const int kind = m_quarterlyModel->columnKind(index.column());
    if (kind != WasteGridModel::Name && kind != WasteGridModel::Fkko)
        return;
    if (!m_context.selection->hasYear())
        return;
    openPicker(true);
}

void QuarterlyWastePage::openPicker(bool replace)
{
    // The picker runs modally on the stack; each rowWritten while it is open refreshes the grid
    // and selects the written row.
    TFormFKKOQ picker(m_context, m_table, replace, currentEntry(), window());
    connect(&picker, &FkkoPickerWindow::rowWritten, this, &QuarterlyWastePage::rowWritten);
    picker.exec();
}

void QuarterlyWastePage::rowWritten(int index)
{
    m_quarterlyModel->refresh();
    updateFootersQuarters();
    selectEntry(index);
}
