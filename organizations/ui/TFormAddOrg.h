#pragma once

#include <QDialog>

class Messenger;
class QLineEdit;
class QPushButton;
class TDM;

// "Добавление новой организации": a name; "Принять" adds the organization and closes, an empty name keeps it open.
class TFormAddOrg : public QDialog
{
    Q_OBJECT
public:
    TFormAddOrg(TDM &dm, Messenger &messenger, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *closeButton() const { return m_close; }
    // Id of the organization added by the last "Принять", 0 when none.
    int addedId() const { return m_addedId; }

public slots:
    void acceptClick();
    void reject() override;

private:
    TDM &m_dm;
    Messenger &m_messenger;
    QLineEdit *m_name;
    QPushButton *m_accept;
    QPushButton *m_close;
    int m_addedId = 0;
};
