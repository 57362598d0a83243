#pragma once

#include "OrganizationOps.h"
#include "YearOps.h"

#include <QDialog>

class Messenger;
class PickerField;
class QLineEdit;
class QPushButton;
class RequisiteDateEdit;
class TDM;

// Year editor: the requisites of one reporting year, with the organization's names, INN and KPP shown disabled.
// "Применить" saves through YearOps::save and accepts; "Отмена" rejects without saving.
class TFormOrgYear : public QDialog
{
    Q_OBJECT
public:
    TFormOrgYear(TDM &dm, Messenger &messenger, int yearId, QWidget *parent = nullptr);

    // The fields as they stand (hidden codes included), as saving takes them.
    YearRequisites requisites() const;
    bool isLoaded() const { return m_loaded; }

    QPushButton *fillButton() const { return m_fillButton; }
    QLineEdit *indexEdit() const { return m_index; }
    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *streetEdit() const { return m_street; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *directorEdit() const { return m_director; }
    QLineEdit *edocIdEdit() const { return m_edocId; }
    PickerField *rosprirField() const { return m_rosprir; }
    QLineEdit *okpoEdit() const { return m_okpo; }
    QLineEdit *okvedEdit() const { return m_okved; }
    PickerField *okatoField() const { return m_okato; }
    QLineEdit *oktmoEdit() const { return m_oktmo; }
    QLineEdit *postEdit() const { return m_post; }
    QLineEdit *compilerNameEdit() const { return m_compilerName; }
    QLineEdit *compilerPhoneEdit() const { return m_compilerPhone; }
    RequisiteDateEdit *documentDateEdit() const { return m_documentDate; }

public slots:
    void apply();
    // "Заполнить по данным организации": after the question, copies the organization's address, head, telephone and
    // codes into the fields; nothing is saved.
    void fillFromOrganization();
    void pickTerritory();
    void pickOffice();

private:
    void fill(const YearRequisites &r);

    TDM &m_dm;
    Messenger &m_messenger;
    bool m_loaded = false;
    YearRequisites m_stored;
    OrgRequisites m_org;
    QPushButton *m_fillButton;
    QLineEdit *m_index, *m_address, *m_street, *m_phone, *m_director, *m_edocId;
    PickerField *m_rosprir;
    QLineEdit *m_okpo, *m_okved;
    PickerField *m_okato;
    QLineEdit *m_oktmo;
    QLineEdit *m_post, *m_compilerName, *m_compilerPhone;
    RequisiteDateEdit *m_documentDate;
    QLineEdit *m_okonh, *m_okogu, *m_okfs, *m_okopf; // hidden, written back
};
