/*
 * Dialog for editing one organization's requisites. The constructor builds the fields, with the
 * OKATO code picked through TFormOKATOPick and OKTMO read-only. It then loads the stored row
 * through OrganizationOps::load; only when that succeeds is m_loaded set and the form filled.
 * requisites gathers the fields back into an OrgRequisites that keeps the stored id, and apply
 * saves it with OrganizationOps::save, accepting only on SaveOutcome::Saved. Four code fields are
 * hidden, yet they are still filled and saved, so their stored values pass through.
 */
#include "TFormOrg.h"

#include "PickerField.h"
#include "RequisiteDateEdit.h"
#include "RequisiteWidgets.h"
#include "TFormOKATOPick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormOrg::TFormOrg(TDM &dm, Messenger &messenger, int orgId, QWidget *parent) : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Данные организации"));
    using namespace RequisiteWidgets;
    // Limits follow the columns, so saving never fails on a text too long for its column.
    m_name = text(this, 150);
    m_sname = text(this, 150);
    // INN, KPP and the postal index take digits only, up to 12, 9 and 6 characters.
    m_inn = digits(this, 12);
    m_kpp = digits(this, 9);
    m_index = digits(this, 6);
    m_address = text(this, 255);
    m_street = text(this, 128);
    m_phone = text(this, 50);
    m_director = text(this, 150);
    m_director->setPlaceholderText(QStringLiteral("(Фамилия, Имя, Отчество)"));
    m_director->setToolTip(QStringLiteral("(Фамилия, Имя, Отчество)"));
    m_scale = new QComboBox(this);
    m_scale->addItems({QStringLiteral("Не установлено"), QStringLiteral("МКП (микро предприятиe)"), QStringLiteral("МП (малое предприятиe)"),
                       QStringLiteral("СП (среднее предприятиe)"), QStringLiteral("КП (крупное предприятиe)")});
    ignoreWheelWhenFocused(m_scale);
    m_regDate = new RequisiteDateEdit(this);
    m_sepDiv = new QCheckBox(QStringLiteral("Обособленное подразделение"), this);
    m_findivid = new QCheckBox(QStringLiteral("Иностранное физ. лицо"), this);
    m_okpo = digits(this, 50);
    m_okved = text(this, 50);
    m_okato = new PickerField(this);
    m_oktmo = text(this, 255);
    // OKTMO is changed only by the territory picker, which sets it together with OKATO.
    m_oktmo->setReadOnly(true);
    m_okonh = text(this, 50);
    m_okogu = text(this, 50);
    m_okfs = text(this, 50);
    m_okopf = text(this, 50);
    // These four are added to no layout and stay hidden. They only carry their stored values from
    // fill to requisites.
    for (QLineEdit *hidden : {m_okonh, m_okogu, m_okfs, m_okopf})
        hidden->hide();

    auto *info = new QGroupBox(QStringLiteral("Информация по организации"), this);
    auto *form = new QFormLayout(info);
    form->addRow(QStringLiteral("Наименование организации:"), m_name);
    form->addRow(QStringLiteral("Краткое наименование:"), m_sname);
    form->addRow(QStringLiteral("ИНН организации:"), m_inn);
    form->addRow(QStringLiteral("КПП организации:"), m_kpp);
    form->addRow(QStringLiteral("Индекс:"), m_index);
    form->addRow(QStringLiteral("Адрес (район/насел. пункт):"), m_address);
    form->addRow(QStringLiteral("Улица, № дома, корпус:"), m_street);
    form->addRow(QStringLiteral("Телефон:"), m_phone);
    form->addRow(QStringLiteral("Руководитель организации:"), m_director);
    form->addRow(QStringLiteral("Размер и численность"), m_scale);
    form->addRow(QStringLiteral("Дата регистрации:"), m_regDate);
    form->addRow(QString(), m_sepDiv);
    form->addRow(QString(), m_findivid);

    auto *codes = new QGroupBox(QStringLiteral("Коды формы"), this);
    auto *codeForm = new QFormLayout(codes);
    codeForm->addRow(QStringLiteral("Код организации по ОКПО:"), m_okpo);
    codeForm->addRow(QStringLiteral("Код вида деятельности по ОКВЭД:"), m_okved);
    codeForm->addRow(QStringLiteral("Код территории по ОКАТО:"), m_okato);
    codeForm->addRow(QStringLiteral("Код территории по ОКТМО:"), m_oktmo);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *applyButton = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    applyButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormOrg::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Asking the OKATO field for a pick opens the territory picker.
    connect(m_okato, &PickerField::pickRequested, this, &TFormOrg::pickTerritory);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(codes);
    layout->addWidget(buttons);
    // The width is that of "00.00.00000" plus 16 pixels.
    m_regDate->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    // Sixty widths of 'x' in the dialog font.
    m_name->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
    // The dialog cannot be resized below the minimum size of its layout.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // If load returns nothing, the fields stay empty and m_loaded stays false, so "Применить" does
    // nothing while "Отмена" still closes.
    if (const std::optional<OrgRequisites> stored = OrganizationOps::load(dm, orgId)) {
        m_loaded = true;
        // Kept so requisites can reuse the id and an out-of-list size class.
        m_stored = *stored;
        fill(*stored);
    }
}

void TFormOrg::fill(const OrgRequisites &r)
{
    m_name->setText(r.name);
    m_sname->setText(r.sname);
    m_inn->setText(r.inn);
    m_kpp->setText(r.kpp);
    m_index->setText(r.index);
    m_address->setText(r.address);
    m_street->setText(r.street);
    m_phone->setText(r.phone);
    m_director->setText(r.director);
    // An index outside the list gives no selection. For example, a stored 7 with 5 items sets -1,
    // and requisites then keeps the 7.
    m_scale->setCurrentIndex(r.scale >= 0 && r.scale < m_scale->count() ? r.scale : -1);
    m_regDate->setDateText(r.regDate);
    m_sepDiv->setChecked(r.separateDivision);
    m_findivid->setChecked(r.foreignIndividual);
    m_okpo->setText(r.okpo);
    m_okved->setText(r.okved);
    m_okato->setText(r.okato);
    m_oktmo->setText(r.oktmo);
    m_okonh->setText(r.okonh);
    m_okogu->setText(r.okogu);
    m_okfs->setText(r.okfs);
    m_okopf->setText(r.okopf);
    // Every child line edit, hidden ones included, shows the start of its text instead of its end.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

OrgRequisites TFormOrg::requisites() const
{
    OrgRequisites r;
    // The id comes from the stored row and not from any field, so save acts on the loaded
    // organization.
    r.id = m_stored.id;
    r.name = m_name->text();
    r.sname = m_sname->text();
    r.inn = m_inn->text();
    r.kpp = m_kpp->text();
    r.index = m_index->text();
    r.address = m_address->text();
    r.street = m_street->text();
    r.phone = m_phone->text();
    r.director = m_director->text();
    // A stored size class outside the list stays as it was unless another one is picked.
    r.scale = m_scale->currentIndex() >= 0 ? m_scale->currentIndex() : m_stored.scale;
    r.regDate = m_regDate->dateText();
    r.separateDivision = m_sepDiv->isChecked();
    r.foreignIndividual = m_findivid->isChecked();
    r.okpo = m_okpo->text();
    r.okved = m_okved->text();
    r.okato = m_okato->text();
    r.oktmo = m_oktmo->text();
    r.okonh = m_okonh->text();
    r.okogu = m_okogu->text();
    r.okfs = m_okfs->text();
    r.okopf = m_okopf->text();
    return r;
}

void TFormOrg::apply()
{
    // Nothing is saved when the organization could not be loaded.
    if (!m_loaded)
        return;
    // Any outcome other than Saved leaves the dialog open with the edits intact.
    if (OrganizationOps::save(m_dm, m_messenger, requisites()) == OrganizationOps::SaveOutcome::Saved)
        accept();
}

void TFormOrg::pickTerritory()
{
    // The picker lives on the stack, and its codes are read only after acceptance; a cancel
    // changes nothing.
    TFormOKATOPick picker(m_dm, this);
    if (picker.exec() == QDialog::Accepted) {
        m_okato->setText(picker.okato());
        m_oktmo->setText(picker.oktmo());
        // Shows the start of the code in the read-only field.
        m_oktmo->setCursorPosition(0);
    }
}
