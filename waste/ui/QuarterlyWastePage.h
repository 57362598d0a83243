#pragma once

#include "QuarterlyTable.h"
#include "WastePageBase.h"

class QAction;
class QActionGroup;
class QuarterlyGridModel;

// The central page "Квартальные отчеты": the quarterly grid of the current year and quarter. The ribbon tab
// "Импорт из квартальных" shows the page's actions: the quarter buttons "1".."4" (one radio group) and
// "Добавить отход", "Удалить отход", "Очистить таблицу".
class QuarterlyWastePage : public WastePageBase
{
    Q_OBJECT
public:
    // The shown columns kept in place for the table's eight fixed columns (five of them hidden).
    static int shownFrozenColumns(int tableColumns) { return qMax(0, tableColumns - 5); }

    explicit QuarterlyWastePage(const WasteUiContext &context, QWidget *parent = nullptr);

    QuarterlyTable &table() { return m_table; }
    QuarterlyGridModel *model() const { return m_quarterlyModel; }
    // Quarter n (1..4).
    QAction *quarterAction(int quarter) const;
    QActionGroup *quarterGroup() const { return m_quarters; }
    QAction *addWasteAction() const { return m_add; }
    QAction *deleteWasteAction() const { return m_delete; }
    QAction *clearTableAction() const { return m_clear; }

public slots:
    // show2tpQ: the current year and quarter (no year: the table closes).
    void show2tpQ();
    void closeTable();
    void updateFootersQuarters();
    void applyDisplay();
    void sSB_Q1Click(int quarter);
    void sSB_addGarbageQClick();
    void sSB_delGarbageQClick();
    void sSB_clearTableQClick();

protected:
    void activateEntry(const QModelIndex &index) override;

private:
    void openPicker(bool replace);
    void rowWritten(int index);
    void markQuarter();

    QuarterlyTable m_table;
    QuarterlyGridModel *m_quarterlyModel;
    QActionGroup *m_quarters;
    QAction *m_add;
    QAction *m_delete;
    QAction *m_clear;
};
