#pragma once

#include "Reconciliation.h"

#include <QDialog>

#include <functional>

class Messenger;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;

// "Сверка": the differences of a year with the previous year and with its quarterly tables, grouped by what they
// are compared with and sortable by every column. Stays open beside the main window so a row found here can be
// looked at in the annual table.
class ReconciliationWindow : public QDialog
{
    Q_OBJECT
public:
    ReconciliationWindow(TDM &dm, Messenger &messenger, int yearId, QWidget *parent = nullptr);

    // Selects one of the annual rows in the annual table; false when none of them is shown there.
    std::function<bool(const QList<int> &annualRows)> selectAnnualRow;
    // Where the list is exported; empty when the user cancelled. A save dialog unless replaced.
    std::function<QString()> chooseExportPath;

    // Compares again and shows the result.
    void refresh();
    // "Экспорт в Excel".
    void exportList();

    QTreeWidget *tree() const { return m_tree; }
    QStatusBar *statusBar() const { return m_status; }
    QLabel *notes() const { return m_notes; }
    const Reconciliation::Result &result() const { return m_result; }

    static QString absentText();
    static QString notInAnnualHint();
    static QString selectedStatus();

private:
    void activate(QTreeWidgetItem *item);

    TDM &m_dm;
    Messenger &m_messenger;
    int m_yearId;
    Reconciliation::Result m_result;
    QTreeWidget *m_tree;
    QLabel *m_notes;
    QPushButton *m_export;
    QStatusBar *m_status;
};
