#pragma once

#include "Requisites.h"
#include "RequisiteForm.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

// Central page "Организация": the current organization's requisites, read-only.
class TOrganizationPage : public QWidget
{
    Q_OBJECT
public:
    explicit TOrganizationPage(QWidget *parent = nullptr);

    void showRequisites(const OrgRequisites &requisites);
    void clear();
    // Shown text by column name (ORG_SCALE gives the size class's caption).
    QString field(const QString &column) const;
    QWidget *firstField() const;

private:
    RequisiteForm::Fields m_fields;
    QComboBox *m_scale;
    QCheckBox *m_separate;
    QCheckBox *m_foreign;
};
