#pragma once

#include "WasteRow.h"

#include <QDialog>
#include <QSet>

class QTableWidget;

// "Выбор записи": the carry-over's choice among last year's rows for one row of this year. Rows chosen earlier
// in the same run are drawn grey and can be chosen again. Only its own buttons close it.
class TFormChooseRecord : public QDialog
{
    Q_OBJECT
public:
    TFormChooseRecord(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier,
                      QWidget *parent = nullptr);

    // Index of the chosen candidate, -1 for "Пропустить".
    int chosen() const { return m_chosen; }

    QTableWidget *currentGrid() const { return m_current; }
    QTableWidget *candidateGrid() const { return m_candidates; }

    static QColor chosenEarlierColor() { return QColor(0xCC, 0xCC, 0xCC); }

public slots:
    // "Выбрать": the candidate under the cursor.
    void choose();
    void reject() override {}

private:
    QTableWidget *m_current;
    QTableWidget *m_candidates;
    int m_chosen = -1;
};
