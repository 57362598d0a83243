/*
 * Base widget for both waste pages: a GroupedGrid filling the page with no margins, plus a footer
 * strip of sums. attach() must run before the other methods, because they use the model and footer
 * model it creates. attach loads column widths and saves them again when the user changes them. It
 * also refreshes footer texts after each post and passes activated rows to the subclass. guarded()
 * turns DbError from a command into a shown message and a false result.
 */
#include "WastePageBase.h"

#include "ColumnWidths.h"
#include "DbError.h"
#include "FooterModel.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "Messenger.h"
#include "WasteGridModel.h"
#include "WasteTableData.h"
#include "WasteUiContext.h"

#include <QVBoxLayout>

WastePageBase::WastePageBase(const WasteUiContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_grid(new GroupedGrid(this)), m_footer(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void WastePageBase::attach(WasteGridModel *model, const QList<int> &defaultWidths, const QString &settingsSection)
{
    m_settingsSection = settingsSection;
    // An empty ini path means the default widths are used and user widths are not saved.
    const QList<int> widths = m_context.settingsIni.isEmpty()
                                  ? defaultWidths
                                  : ColumnWidths::load(m_context.settingsIni, settingsSection, defaultWidths);
    m_model = model;
    m_footer = new FooterModel(model->columnCount(), this);
    // Row 5, the last of the six footer rows, is shown in bold.
    m_footer->setBoldRow(5);
    m_footer->setAlignment(model->columnOf(WasteGridModel::Name), Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setModels(model, m_footer);
    m_grid->setColumnWidths(widths);
    // The post has already recomputed the table's footers, so here only the texts are refreshed.
    connect(model, &WasteGridModel::posted, this, [this] { m_footer->setRows(m_model->footerTexts()); });
    connect(m_grid->view(), &GridTableView::entryActivated, this, &WastePageBase::activateEntry);
    connect(m_grid, &GroupedGrid::userColumnWidthsChanged, this, [this] {
        if (!m_context.settingsIni.isEmpty())
            ColumnWidths::save(m_context.settingsIni, m_settingsSection, m_grid->userColumnWidths());
    });
    refreshFooters();
}

void WastePageBase::applyShape(int footerRows, bool grouping, int frozenShownColumns)
{
    m_grid->setFooterVisible(footerRows > 0);
    // Hidden footers are not recomputed; they are refreshed when shown again.
    if (footerRows > 0)
        refreshFooters();
    m_model->setGroupingEnabled(grouping);
    m_grid->setFrozenColumnCount(frozenShownColumns);
}

void WastePageBase::refreshFooters()
{
    m_model->table().updateFooters();
    m_footer->setRows(m_model->footerTexts());
}

int WastePageBase::currentEntry() const
{
    const QModelIndex current = m_grid->view()->currentIndex();
    // With no current cell, row 0 is used, which still gives -1 when that row is not an entry.
    return m_model->entryForRow(current.isValid() ? current.row() : 0);
}

void WastePageBase::selectEntry(int entry)
{
    const int row = m_model->rowOfEntry(entry);
    if (row < 0)
        return;
    const QModelIndex current = m_grid->view()->currentIndex();
    // The cursor keeps its current column, or column 0 when there is none.
    const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
    m_grid->view()->setCurrentIndex(target);
    m_grid->view()->scrollTo(target);
}

bool WastePageBase::guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
        return false;
    }
}
