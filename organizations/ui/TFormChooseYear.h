#pragma once

#include "YearOps.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Выберите год": the years of the current organization; after OK chosenYear() is the year to make current.
class TFormChooseYear : public QDialog
{
    Q_OBJECT
public:
    explicit TFormChooseYear(QWidget *parent = nullptr);

    // Fills the list and marks `markedId` (nothing when it is not in the list).
    void setYears(const QList<YearOps::Entry> &years, int markedId);
    // _ID_YEAR of the marked year, -1 when none.
    int chosenYear() const;

    QListWidget *list() const { return m_list; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *closeButton() const { return m_close; }

private:
    void updateButton();

    QListWidget *m_list;
    QPushButton *m_choose;
    QPushButton *m_close;
};
