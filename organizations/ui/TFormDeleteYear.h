#pragma once

#include "YearOps.h"

#include <QDialog>

class Messenger;
class QListWidget;
class QPushButton;
class TDM;

// "Удаление года отчетности". "Удалить" asks, deletes the marked year with everything under it and closes;
// deletedYear() tells the main window which year went.
class TFormDeleteYear : public QDialog
{
    Q_OBJECT
public:
    TFormDeleteYear(TDM &dm, Messenger &messenger, QWidget *parent = nullptr);

    void setYears(const QList<YearOps::Entry> &years, int markedId);
    // _ID_YEAR of the year deleted by the last "Удалить", 0 when none.
    int deletedYear() const { return m_deletedId; }
    int markedYear() const;

    QListWidget *list() const { return m_list; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *closeButton() const { return m_close; }

public slots:
    void deleteClick();

private:
    void updateButton();

    TDM &m_dm;
    Messenger &m_messenger;
    int m_deletedId = 0;
    QListWidget *m_list;
    QPushButton *m_delete;
    QPushButton *m_close;
};
