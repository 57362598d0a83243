#pragma once

#include "OwnWasteList.h"
#include "WasteUiContext.h"

#include <QObject>

class AnnualWastePage;
class BurialFieldsBinding;
class QLineEdit;
class QuarterlyWastePage;
class QWidget;
class TFormSettings;

// The waste windows of one main window: both pages, the burial fields' binding and the settings dialog, with the
// state they share (the selection as the main window last reported it, the organization's own list, the applied
// settings). The main window reports its selection with setSelection() before each call.
class WasteWindows : public QObject
{
    Q_OBJECT
public:
    // `settingsIni`: settings.ini beside the program; the dialog reads and applies it at once.
    WasteWindows(TDM &dm, Messenger &messenger, const QString &settingsIni, QWidget *window);

    void setSelection(int orgId, int yearId, int objectId, int quarter);
    const WasteSelection &selection() const { return m_selection; }
    WasteUiContext &context() { return m_context; }

    AnnualWastePage *annualPage() const { return m_annual; }
    QuarterlyWastePage *quarterlyPage() const { return m_quarterly; }
    TFormSettings *settings() const { return m_settings; }
    // Binds the main window's three burial-object fields.
    void bindBurialFields(QLineEdit *count, QLineEdit *notStandard, QLineEdit *area);
    BurialFieldsBinding *burialFields() const { return m_burial; }

    // The organization became current: its own waste list.
    void organizationChosen();
    void showBurialFigures();
    // Both grids post the row being edited.
    void postEdits();
    // What every command of the main window runs first: an open cell editor of either grid (or a burial field
    // being typed in) is committed, then the pending row of each grid is posted. False when a post failed: the
    // error was shown, the row stays pending and the command must not run.
    bool commitEdits();
    // The typed values still not written, one line each (organization, year, object, row, graph, text), for the
    // log an ending program leaves when it could not post them.
    QStringList unpostedValues() const;
    void closeTables();

private:
    WasteSelection m_selection;
    OwnWasteList m_ownList;
    AppliedDisplay m_display;
    WasteUiContext m_context;
    AnnualWastePage *m_annual;
    QuarterlyWastePage *m_quarterly;
    TFormSettings *m_settings;
    BurialFieldsBinding *m_burial = nullptr;
};
