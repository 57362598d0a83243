/*
 * Builds the "Отчетный период" page: a list of years on the left, the organization and address
 * group in the middle, and on the right the form codes and the person who filled the form. All
 * line edits are registered in m_fields by column key, but they are fed from two sources.
 * showOrganization writes only NAME, SNAME, INN and KPP from the organization, and showYear writes
 * every other column from the year's requisites. clearYear empties the year's part and keeps those
 * four, so the organization stays named while no year is current.
 */
#include "TYearPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace RequisiteForm;

namespace {
// The columns owned by the organization: clearYear skips exactly these, and showOrganization
// writes only these.
const char *const kOrganizationColumns[] = {"NAME", "SNAME", "INN", "KPP"};
}

TYearPage::TYearPage(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *yearsBox = new QGroupBox(QStringLiteral("Год отчетности"), this);
    auto *yearsLayout = new QVBoxLayout(yearsBox);
    // Fixed at 130 pixels wide with no keyboard focus; showYear and clearYear never touch its
    // items.
    m_years = new QListWidget(yearsBox);
    m_years->setFixedWidth(130);
    m_years->setMinimumHeight(200);
    m_years->setFocusPolicy(Qt::NoFocus);
    m_years->setToolTip(QStringLiteral("Установить год отчетности"));
    yearsLayout->addWidget(m_years);
    row->addWidget(yearsBox, 0);

    auto *info = new QGroupBox(QStringLiteral("Информация по организации"), this);
    QFormLayout *form = newForm(info);
    addField(form, QStringLiteral("Наименование организации:"), QStringLiteral("NAME"), m_fields);
    addField(form, QStringLiteral("Краткое наименование:"), QStringLiteral("SNAME"), m_fields);
    addField(form, QStringLiteral("ИНН организации:"), QStringLiteral("INN"), m_fields);
    addField(form, QStringLiteral("КПП организации:"), QStringLiteral("KPP"), m_fields);
    addField(form, QStringLiteral("Индекс:"), QStringLiteral("ADDJ_INDEX"), m_fields);
    addField(form, QStringLiteral("Адрес (район/насел. пункт):"), QStringLiteral("ADDRESS"), m_fields);
    addField(form, QStringLiteral("Улица, № дома, корпус:"), QStringLiteral("ADDJ_STREET"), m_fields);
    addField(form, QStringLiteral("Телефон:"), QStringLiteral("PHONENUMBER"), m_fields);
    addField(form, QStringLiteral("Руководитель организации:"), QStringLiteral("DIRECTOR"), m_fields,
             QStringLiteral("(Фамилия, Имя, Отчество)"));
    // EDOC_ID and ROSPRIR exist only on this page and are filled from the year's requisites.
    addField(form, QStringLiteral("Электронный ид. отчета:"), QStringLiteral("EDOC_ID"), m_fields);
    addField(form, QStringLiteral("Орган РПН:"), QStringLiteral("ROSPRIR"), m_fields);
    addHiddenFields(info, {QStringLiteral("OKONH"), QStringLiteral("OKOGU"), QStringLiteral("OKFS"), QStringLiteral("OKOPF")},
                    m_fields);
    row->addWidget(info, 3, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    auto *codes = new QGroupBox(QStringLiteral("Коды формы"), this);
    form = newForm(codes);
    addField(form, QStringLiteral("Код организации по ОКПО:"), QStringLiteral("OKPO"), m_fields);
    addField(form, QStringLiteral("Код вида деятельности по ОКВЭД:"), QStringLiteral("OKVED"), m_fields);
    addField(form, QStringLiteral("Код территории по ОКАТО:"), QStringLiteral("OKATO"), m_fields);
    addField(form, QStringLiteral("Код территории по ОКТМО:"), QStringLiteral("OKTMO"), m_fields);
    right->addWidget(codes);
    auto *official = new QGroupBox(QStringLiteral("Должностное лицо"), this);
    form = newForm(official);
    addField(form, QStringLiteral("Должность:"), QStringLiteral("COMPILEDFORMPOST"), m_fields);
    addField(form, QStringLiteral("ФИО:"), QStringLiteral("COMPILEDFORMNAME"), m_fields);
    addField(form, QStringLiteral("Номер телефона:"), QStringLiteral("COMPILERPHONE"), m_fields);
    addField(form, QStringLiteral("Дата заполнения:"), QStringLiteral("DOCUMENTDATE"), m_fields)->setMaximumWidth(120);
    right->addWidget(official);
    right->addStretch();
    row->addLayout(right, 2);
}

void TYearPage::showOrganization(const OrgRequisites *r)
{
    // A null pointer blanks all four fields rather than leaving the previous organization's text.
    setText(m_fields, "NAME", r ? r->name : QString());
    setText(m_fields, "SNAME", r ? r->sname : QString());
    setText(m_fields, "INN", r ? r->inn : QString());
    setText(m_fields, "KPP", r ? r->kpp : QString());
}

void TYearPage::showYear(const YearRequisites &r)
{
    // Address, director and codes sit under the organization heading yet come from YearRequisites,
    // so each year shows its own copy; NAME, SNAME, INN and KPP are absent here.
    const std::pair<const char *, QString> values[] = {
        {"ADDJ_INDEX", r.index},  {"ADDRESS", r.address},   {"ADDJ_STREET", r.street},
        {"PHONENUMBER", r.phone}, {"DIRECTOR", r.director}, {"EDOC_ID", r.edocId},
        {"ROSPRIR", r.rosprir},   {"OKPO", r.okpo},         {"OKVED", r.okved},
        {"OKATO", r.okato},       {"OKTMO", r.oktmo},       {"OKONH", r.okonh},
        {"OKOGU", r.okogu},       {"OKFS", r.okfs},         {"OKOPF", r.okopf},
        {"COMPILEDFORMPOST", r.compiledFormPost}, {"COMPILEDFORMNAME", r.compiledFormName},
        {"COMPILERPHONE", r.compilerPhone},       {"DOCUMENTDATE", r.documentDate}};
    for (const auto &[column, value] : values)
        setText(m_fields, column, value);
}

void TYearPage::clearYear()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // Each key is compared with the four organization columns one by one; any other key,
        // including the code fields given to the group box, is cleared.
        const bool organizations = std::any_of(std::begin(kOrganizationColumns), std::end(kOrganizationColumns),
                                               [&](const char *c) { return it.key() == QLatin1String(c); });
        if (!organizations)
            it.value()->clear();
    }
}

QString TYearPage::field(const QString &column) const
{
    // An unregistered column returns an empty string, the same as an empty field.
    if (const QLineEdit *edit = m_fields.value(column))
        return edit->text();
    return {};
}
