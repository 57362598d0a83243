#pragma once

#include "Requisites.h"
#include "RequisiteForm.h"

#include <QWidget>

class QListWidget;

// Central page "Отчетный период": the year list under "Год отчетности", the organization's names and tax ids and
// the current year's requisites, read-only.
class TYearPage : public QWidget
{
    Q_OBJECT
public:
    explicit TYearPage(QWidget *parent = nullptr);

    QListWidget *yearList() const { return m_years; }
    // Name, short name, INN and KPP of the organization; nullptr empties them.
    void showOrganization(const OrgRequisites *requisites);
    void showYear(const YearRequisites &requisites);
    // Empties the year's own fields.
    void clearYear();
    QString field(const QString &column) const;

private:
    RequisiteForm::Fields m_fields;
    QListWidget *m_years;
};
