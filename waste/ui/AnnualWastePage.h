#pragma once

#include "AnnualTable.h"
#include "WastePageBase.h"

#include <functional>

class AnnualGridModel;
class QAction;

// The central page "Форма 2-ТП": the annual grid of the current year, for one object (editable) or the whole
// organization (read only). Its ribbon commands are the page's slots (and actions, for a window without a ribbon).
class AnnualWastePage : public WastePageBase
{
    Q_OBJECT
public:
    // The shown columns kept in place for the table's seven fixed columns (three of them hidden ids).
    static int shownFrozenColumns(int tableColumns) { return qMax(0, tableColumns - 3); }

    explicit AnnualWastePage(const WasteUiContext &context, QWidget *parent = nullptr);

    AnnualTable &table() { return m_table; }
    AnnualGridModel *model() const { return m_annualModel; }
    QAction *addWasteAction() const { return m_add; }
    QAction *deleteWasteAction() const { return m_delete; }

    // "Перенос веществ" of a stored row (its _ID_2TP); the objects' transfer dialog is wired here. The table is
    // reloaded afterwards by whoever moved the row (show2tp).
    std::function<void(int rowId)> transferRow;

public slots:
    // show2tp: mode 0 the whole organization (read only), mode 5 the rows of `objectId`; any other mode reloads
    // the current view.
    void show2tp(int mode, int objectId = 0);
    // The year became current or went away: the whole-organization view, the commands' state.
    void yearChanged();
    // clearYear: the table closes.
    void closeTable();
    void updateFooters();
    // The applied display settings of the context.
    void applyDisplay();
    void b_addGarbageClick();
    void b_delGarbageClick();

signals:
    // "Сформировать отчет в XML" is available only for one object.
    void xmlReportEnabled(bool enabled);

protected:
    void activateEntry(const QModelIndex &index) override;

private:
    void openPicker(bool replace);
    void rowWritten(int index);

    AnnualTable m_table;
    AnnualGridModel *m_annualModel;
    QAction *m_add;
    QAction *m_delete;
};
