#pragma once

#include <QDialog>

class Messenger;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

// "Добавление года отчетности". "Принять" adds the year to the organization set by setOrganization and closes;
// a refused year keeps the dialog open. The check box keeps its state between uses.
class TFormAddYear : public QDialog
{
    Q_OBJECT
public:
    TFormAddYear(TDM &dm, Messenger &messenger, QWidget *parent = nullptr);

    void setOrganization(int orgId) { m_orgId = orgId; }
    // Id of the year added by the last "Принять", 0 when none.
    int addedId() const { return m_addedId; }

    QLineEdit *yearField() const { return m_year; }
    QCheckBox *copyRequisitesBox() const { return m_copy; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *closeButton() const { return m_close; }

public slots:
    void acceptClick();
    void reject() override;

private:
    TDM &m_dm;
    Messenger &m_messenger;
    int m_orgId = -1;
    int m_addedId = 0;
    QLineEdit *m_year;
    QCheckBox *m_copy;
    QPushButton *m_accept;
    QPushButton *m_close;
};
