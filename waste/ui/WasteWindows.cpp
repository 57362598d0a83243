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
    m_annual->model()->submit();
    m_quarterly->model()->submit();
}

void WasteWindows::closeTables()
{
    m_annual->closeTable();
    m_quarterly->closeTable();
}
