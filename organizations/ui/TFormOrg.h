#pragma once

#include "OrganizationOps.h"

#include <QDialog>

class Messenger;
class PickerField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class RequisiteDateEdit;
class TDM;

// Organization editor: every requisite of one organization; "Применить" saves through OrganizationOps::save and
// accepts, "Отмена" rejects without saving. After acceptance the caller refreshes what it shows of the organization.
class TFormOrg : public QDialog
{
    Q_OBJECT
public:
    TFormOrg(TDM &dm, Messenger &messenger, int orgId, QWidget *parent = nullptr);

    // The fields as they stand (hidden codes included), as saving takes them.
    OrgRequisites requisites() const;
    // Whether the organization was found; the caller should not show an editor for a missing one.
    bool isLoaded() const { return m_loaded; }

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *shortNameEdit() const { return m_sname; }
    QLineEdit *innEdit() const { return m_inn; }
    QLineEdit *kppEdit() const { return m_kpp; }
    QLineEdit *indexEdit() const { return m_index; }
    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *streetEdit() const { return m_street; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *directorEdit() const { return m_director; }
    QComboBox *scaleBox() const { return m_scale; }
    RequisiteDateEdit *regDateEdit() const { return m_regDate; }
    QCheckBox *separateDivisionBox() const { return m_sepDiv; }
    QCheckBox *foreignIndividualBox() const { return m_findivid; }
    QLineEdit *okpoEdit() const { return m_okpo; }
    QLineEdit *okvedEdit() const { return m_okved; }
    PickerField *okatoField() const { return m_okato; }
    QLineEdit *oktmoEdit() const { return m_oktmo; }

public slots:
    void apply();
    // Opens the territory picker; on a choice fills OKATO and OKTMO.
    void pickTerritory();

private:
    void fill(const OrgRequisites &r);

    TDM &m_dm;
    Messenger &m_messenger;
    bool m_loaded = false;
    OrgRequisites m_stored;
    QLineEdit *m_name, *m_sname, *m_inn, *m_kpp, *m_index, *m_address, *m_street, *m_phone, *m_director;
    QComboBox *m_scale;
    RequisiteDateEdit *m_regDate;
    QCheckBox *m_sepDiv, *m_findivid;
    QLineEdit *m_okpo, *m_okved;
    PickerField *m_okato;
    QLineEdit *m_oktmo;
    QLineEdit *m_okonh, *m_okogu, *m_okfs, *m_okopf; // hidden, written back as loaded
};
