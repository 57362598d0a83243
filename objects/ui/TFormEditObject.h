#pragma once

#include "ObjectOps.h"

#include <QDialog>

class PickerField;
class QLineEdit;
class QPushButton;
class TDM;

// "Изменение параметров объекта": name, address and territory codes of one object. The manager writes them.
class TFormEditObject : public QDialog
{
    Q_OBJECT
public:
    TFormEditObject(TDM &dm, const YearObject &object, QWidget *parent = nullptr);

    // The object with the fields as typed.
    YearObject object() const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *addressEdit() const { return m_address; }
    PickerField *okatoField() const { return m_okato; }
    QLineEdit *oktmoEdit() const { return m_oktmo; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *acceptButton() const { return m_accept; }

public slots:
    void copyFromReportingPeriod();
    void pickTerritory();

private:
    TDM &m_dm;
    YearObject m_object;
    QLineEdit *m_name;
    QLineEdit *m_address;
    PickerField *m_okato;
    QLineEdit *m_oktmo;
    QPushButton *m_copy;
    QPushButton *m_accept;
};
