#pragma once

#include "ObjectNvOps.h"

#include <QDialog>

class QTableWidget;
class TDM;

// "Назначение объектов негативного воздействия": the import mark and placement flags of a quarter's objects of
// negative impact. A click on a flag applies the placement rules to its row; a changed row is stored when it is
// left and on "Продолжить", the only way out.
class TFormEditObjectsNV : public QDialog
{
    Q_OBJECT
public:
    TFormEditObjectsNV(TDM &dm, int yearId, int quarter, QWidget *parent = nullptr);
    // Over rows held by the caller (the import stores them itself): nothing is written, rows() has the result;
    // the dialog ends accepted on "Продолжить", rejected on "Отмена".
    explicit TFormEditObjectsNV(const QList<ObjectNv> &rows, QWidget *parent = nullptr);

    const QList<ObjectNv> &rows() const { return m_rows; }

    QTableWidget *grid() const { return m_grid; }
    // Grid column of a flag.
    static int column(NvFlags::Flag flag);

public slots:
    // "Продолжить".
    void proceed();
    // Over stored rows there is no close box and no Escape; over the import's rows "Отмена" (and Escape) cancels
    // the import.
    void reject() override;

private:
    void cellClicked(int row, int column);
    void showRow(int row);
    void storeRow(int row);
    void build();

    TDM *m_dm = nullptr;
    QList<ObjectNv> m_rows;
    QList<bool> m_changed;
    QTableWidget *m_grid;
    int m_currentRow = -1;
};
