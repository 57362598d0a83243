/*
 * Holds the waste pages of one main window, the burial fields binding and the settings dialog, all
 * sharing one WasteUiContext. The context points at this object's own selection, own waste list
 * and applied display; those members are declared before m_context. The main window updates the
 * selection, loads the organization's list and calls commitEdits before commands. commitEdits
 * closes editors, commits the burial fields and posts both grids. unpostedValues lists what stays
 * pending for the log.
 */
#include "WasteWindows.h"

#include "AnnualWastePage.h"
#include "BurialFieldsBinding.h"
#include "DbError.h"
#include "Messenger.h"
#include "QuarterlyWastePage.h"
#include "TDM.h"
#include "TFormSettings.h"
#include "WasteGridModel.h"
#include "QuarterlyGridModel.h"
#include "AnnualGridModel.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "NumberText.h"

WasteWindows::WasteWindows(TDM &dm, Messenger &messenger, const QString &settingsIni, QWidget *window)
    : QObject(window), m_context{&dm, &messenger, &m_selection, &m_ownList, &m_display, settingsIni},
      m_annual(new AnnualWastePage(m_context, window)), m_quarterly(new QuarterlyWastePage(m_context, window)),
      m_settings(nullptr)
{
    // Created after the main window: reading the file applies it (the grids start with sums, groups and fixed
    // columns until then).
    m_settings = new TFormSettings(settingsIni, &m_display, window);
    connect(m_settings, &TFormSettings::settingsApplied, m_annual, &AnnualWastePage::applyDisplay);
    connect(m_settings, &TFormSettings::settingsApplied, m_quarterly, &QuarterlyWastePage::applyDisplay);
    // From here on, each "Принять" reaches both pages through the signal.
    m_annual->applyDisplay();
    m_quarterly->applyDisplay();
}

void WasteWindows::setSelection(int orgId, int yearId, int objectId, int quarter)
{
    m_selection = WasteSelection{orgId, yearId, objectId, quarter};
}

void WasteWindows::bindBurialFields(QLineEdit *count, QLineEdit *notStandard, QLineEdit *area)
{
    m_burial = new BurialFieldsBinding(m_context, count, notStandard, area, this);
}

void WasteWindows::organizationChosen()
{
    try {
        // A DbError during loading is shown and not thrown further.
        m_ownList.load(m_context.dm->working(), m_selection.orgId);
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
    }
}

void WasteWindows::showBurialFigures()
{
    if (m_burial)
        m_burial->showYear();
}

void WasteWindows::postEdits()
{
    // Results are ignored here: a failed post has already shown its error and keeps its row
    // pending.
    m_annual->model()->submit();
    m_quarterly->model()->submit();
}

bool WasteWindows::commitEdits()
{
    // Open editors are committed first, so their text becomes part of the pending row before it is
    // posted.
    m_annual->grid()->view()->commitOpenEditor();
    m_quarterly->grid()->view()->commitOpenEditor();
    // A burial field that fails to commit stops the command before either grid posts.
    if (m_burial && !m_burial->commit())
        return false;
    // Both posts run even when the first fails: the second grid's row is then written all the same.
    const bool annual = m_annual->model()->submit();
    const bool quarterly = m_quarterly->model()->submit();
    return annual && quarterly;
}

QStringList WasteWindows::unpostedValues() const
{
    QStringList lines;
    for (WasteGridModel *model : {static_cast<WasteGridModel *>(m_annual->model()), static_cast<WasteGridModel *>(m_quarterly->model())}) {
        const int entry = model->pendingEntry();
        // A grid with no pending row, or with a pending index beyond its table, adds nothing.
        if (entry < 0 || entry >= model->table().rowCount())
            continue;
        const WasteRow &row = model->table().row(entry);
        const bool annual = model->table().table() == WasteTable::Annual;
        // One line for each typed kind. The danger class is named in words, and a graph is named
        // by its number.
        for (int kind : model->pendingKinds()) {
            QString graph;
            QString text;
            if (kind == WasteGridModel::DangerClass) {
                graph = QStringLiteral("класс опасности");
                text = row.dangerClass ? QString::number(*row.dangerClass) : QString();
            } else {
                graph = QString::number(kind);
                text = row.graph(kind) ? NumberText::generalText(*row.graph(kind)) : QString();
            }
            // Annual rows name the object. Quarterly rows name the quarter and the object of
            // negative impact.
            lines << QStringLiteral("организация %1; год %2; %3 %4; строка %5 «%6» %7; графа %8; значение %9")
                         .arg(m_selection.orgId)
                         .arg(m_selection.yearId)
                         .arg(annual ? QStringLiteral("объект") : QStringLiteral("квартал %1, объект НВ").arg(m_selection.quarter))
                         .arg(annual ? row.objectId : row.objectNvId)
                         .arg(row.id)
                         .arg(row.name, row.fkko, graph, text);
        }
    }
    return lines;
}

void WasteWindows::closeTables()
{
    m_annual->closeTable();
    m_quarterly->closeTable();
}
