/*
 * Builds the read-only "Организация" page and moves an organization's requisites into it and back
 * out by column name. The constructor registers each line edit in m_fields under its column key.
 * showRequisites writes every key from one OrgRequisites, clear empties them, and field() reads
 * them back, so a column must be registered here before either can reach it. The size class and
 * the two flags live in their own widgets outside m_fields and are handled next to the loops.
 */
#include "TOrganizationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace RequisiteForm;

TOrganizationPage::TOrganizationPage(QWidget *parent) : QWidget(parent)
{
    // The stretch factors below split spare width 3:2 between the information group and the codes
    // group.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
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
    m_scale = new QComboBox(info);
    m_scale->addItems({QStringLiteral("Не установлено"), QStringLiteral("МКП (микро предприятие)"),
                       QStringLiteral("МП (малое предприятие)"), QStringLiteral("СП (среднее предприятие)"),
                       QStringLiteral("КП (крупное предприятие)")});
    // Adding items selects the first one; -1 leaves the combo blank until showRequisites sets a
    // size class, so "Не установлено" appears only when the stored value is 0.
    m_scale->setCurrentIndex(-1);
    makeDisplayOnly(m_scale);
    form->addRow(QStringLiteral("Размер и численность"), m_scale);
    addField(form, QStringLiteral("Дата регистрации:"), QStringLiteral("REG_DATE"), m_fields)->setMaximumWidth(120);
    m_separate = new QCheckBox(QStringLiteral("Обособленное подразделение"), info);
    m_foreign = new QCheckBox(QStringLiteral("Иностранное физ. лицо"), info);
    makeDisplayOnly(m_separate);
    makeDisplayOnly(m_foreign);
    form->addRow(QString(), m_separate);
    form->addRow(QString(), m_foreign);
    // These four columns are handed the group box rather than a form row; they still go into
    // m_fields, so showRequisites fills them and field() returns them.
    addHiddenFields(info, {QStringLiteral("OKONH"), QStringLiteral("OKOGU"), QStringLiteral("OKFS"), QStringLiteral("OKOPF")},
                    m_fields);
    row->addWidget(info, 3, Qt::AlignTop);

    auto *codes = new QGroupBox(QStringLiteral("Коды формы"), this);
    form = newForm(codes);
    addField(form, QStringLiteral("Код организации по ОКПО:"), QStringLiteral("OKPO"), m_fields);
    addField(form, QStringLiteral("Код вида деятельности по ОКВЭД:"), QStringLiteral("OKVED"), m_fields);
    addField(form, QStringLiteral("Код территории по ОКАТО:"), QStringLiteral("OKATO"), m_fields);
    addField(form, QStringLiteral("Код территории по ОКТМО:"), QStringLiteral("OKTMO"), m_fields);
    row->addWidget(codes, 2, Qt::AlignTop);
}

void TOrganizationPage::showRequisites(const OrgRequisites &r)
{
    // Each column key is paired with the OrgRequisites member it shows; the keys have to match
    // those registered in the constructor to land in a field.
    const std::pair<const char *, QString> values[] = {
        {"NAME", r.name},         {"SNAME", r.sname},       {"INN", r.inn},            {"KPP", r.kpp},
        {"ADDJ_INDEX", r.index},  {"ADDRESS", r.address},   {"ADDJ_STREET", r.street}, {"PHONENUMBER", r.phone},
        {"DIRECTOR", r.director}, {"REG_DATE", r.regDate},  {"OKPO", r.okpo},          {"OKVED", r.okved},
        {"OKATO", r.okato},       {"OKTMO", r.oktmo},       {"OKONH", r.okonh},        {"OKOGU", r.okogu},
        {"OKFS", r.okfs},         {"OKOPF", r.okopf}};
    for (const auto &[column, value] : values)
        setText(m_fields, column, value);
    // Only 0..4 index the five captions; any other stored value, e.g. 7 or -1, gives index -1 and
    // a blank combo instead of a wrong caption.
    m_scale->setCurrentIndex(r.scale >= 0 && r.scale <= 4 ? r.scale : -1);
    m_separate->setChecked(r.separateDivision);
    m_foreign->setChecked(r.foreignIndividual);
}

// Every requisite goes, so a deleted organization leaves nothing behind on the page.
void TOrganizationPage::clear()
{
    for (QLineEdit *field : std::as_const(m_fields))
        field->clear();
    m_scale->setCurrentIndex(-1);
    m_separate->setChecked(false);
    m_foreign->setChecked(false);
}

QString TOrganizationPage::field(const QString &column) const
{
    // The size class is not in m_fields, so it is answered from the combo's caption; with index -1
    // this is an empty string.
    if (column == QLatin1String("ORG_SCALE"))
        return m_scale->currentText();
    // An unknown column finds no edit and falls through to an empty string.
    if (const QLineEdit *edit = m_fields.value(column))
        return edit->text();
    return {};
}

QWidget *TOrganizationPage::firstField() const
{
    // Looked up by key; value() gives null if NAME is absent from m_fields.
    return m_fields.value(QStringLiteral("NAME"));
}
