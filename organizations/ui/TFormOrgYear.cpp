/*
 * Builds and runs the dialog that edits one reporting year's requisites. The constructor loads the
 * year through YearOps::load and, when it is found, its organization through
 * OrganizationOps::load. The organization's names, INN and KPP go into disabled fields; the rest
 * of it stays in m_org for the fill button. Widgets are created, laid out in two columns and then
 * filled from the stored year. requisites() lays the current texts over that stored copy, and
 * apply saves the result through YearOps::save, closing the dialog only when the outcome is Saved.
 * Two pickers fill OKATO with OKTMO and the RPN office.
 */
#include "TFormOrgYear.h"

#include "Messenger.h"
#include "PickerField.h"
#include "RequisiteDateEdit.h"
#include "RequisiteWidgets.h"
#include "TFormChooseRpn.h"
#include "TFormOKATOPick.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A disabled edit for a value that is shown but not edited here; the cursor goes to 0 so a long
// text shows from its start.
QLineEdit *shownOnly(QWidget *parent, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setEnabled(false);
    edit->setCursorPosition(0);
    return edit;
}

} // namespace

TFormOrgYear::TFormOrgYear(TDM &dm, Messenger &messenger, int yearId, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Данные организации за отчетный период"));
    // A missing year leaves m_loaded false and every field empty, and apply then does nothing. A
    // year whose organization is missing keeps m_org default, so the info fields show empty and
    // the fill button copies empty texts.
    if (const std::optional<YearRequisites> stored = YearOps::load(dm, yearId)) {
        m_loaded = true;
        m_stored = *stored;
        if (const std::optional<OrgRequisites> org = OrganizationOps::load(dm, stored->orgId))
            m_org = *org;
    }

    using namespace RequisiteWidgets;
    // Limits follow the columns, so saving never fails on a text too long for its column.
    m_index = digits(this, 6);
    m_address = text(this, 255);
    m_street = text(this, 128);
    m_phone = text(this, 50);
    m_director = text(this, 150);
    m_director->setPlaceholderText(QStringLiteral("(Фамилия, Имя, Отчество)"));
    m_director->setToolTip(QStringLiteral("(Фамилия, Имя, Отчество)"));
    m_edocId = text(this, 8);
    m_rosprir = new PickerField(this);
    m_okpo = digits(this, 50);
    m_okved = text(this, 50);
    m_okato = new PickerField(this);
    m_oktmo = text(this, 255);
    // Only pickTerritory and fillFromOrganization write OKTMO.
    m_oktmo->setReadOnly(true);
    m_post = text(this, 150);
    m_compilerName = text(this, 150);
    m_compilerPhone = text(this, 50);
    m_documentDate = new RequisiteDateEdit(this);
    m_okonh = text(this, 50);
    m_okogu = text(this, 50);
    m_okfs = text(this, 50);
    m_okopf = text(this, 50);
    // The four codes have no visible row but still exist, so fill, requisites and the fill button
    // carry them through a save.
    for (QLineEdit *hidden : {m_okonh, m_okogu, m_okfs, m_okopf})
        hidden->hide();

    auto *info = new QGroupBox(QStringLiteral("Информация по организации"), this);
    auto *form = new QFormLayout(info);
    // These texts are copied from m_org once, at construction; they are not tied to the
    // organization editor.
    form->addRow(QStringLiteral("Наименование организации:"), shownOnly(this, m_org.name));
    form->addRow(QStringLiteral("Краткое наименование:"), shownOnly(this, m_org.sname));
    form->addRow(QStringLiteral("ИНН организации:"), shownOnly(this, m_org.inn));
    form->addRow(QStringLiteral("КПП организации:"), shownOnly(this, m_org.kpp));
    form->addRow(QStringLiteral("Индекс:"), m_index);
    form->addRow(QStringLiteral("Адрес:"), m_address);
    form->addRow(QStringLiteral("Улица, № дома, корпус:"), m_street);
    form->addRow(QStringLiteral("Телефон:"), m_phone);
    form->addRow(QStringLiteral("Руководитель организации:"), m_director);
    form->addRow(QStringLiteral("Электронный ид. отчета:"), m_edocId);
    form->addRow(QStringLiteral("Орган РПН:"), m_rosprir);

    auto *codes = new QGroupBox(QStringLiteral("Коды формы"), this);
    auto *codeForm = new QFormLayout(codes);
    codeForm->addRow(QStringLiteral("Код организации по ОКПО:"), m_okpo);
    codeForm->addRow(QStringLiteral("Код вида деятельности по ОКВЭД:"), m_okved);
    codeForm->addRow(QStringLiteral("Код территории по ОКАТО:"), m_okato);
    codeForm->addRow(QStringLiteral("Код территории по ОКТМО:"), m_oktmo);

    auto *official = new QGroupBox(QStringLiteral("Должностное лицо"), this);
    auto *officialForm = new QFormLayout(official);
    officialForm->addRow(QStringLiteral("Должность:"), m_post);
    officialForm->addRow(QStringLiteral("ФИО:"), m_compilerName);
    officialForm->addRow(QStringLiteral("Номер телефона:"), m_compilerPhone);
    officialForm->addRow(QStringLiteral("Дата заполнения:"), m_documentDate);

    // The caption is two lines on the button.
    m_fillButton = new QPushButton(QStringLiteral("Заполнить \nпо данным организации"), this);
    // Keeps the fill button from becoming the default when it takes focus, so Enter stays on Apply
    // and does not start replacing fields.
    m_fillButton->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *applyButton = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    QPushButton *cancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    applyButton->setDefault(true);
    // Apply and Cancel take the height of the two-line fill button so the row is even.
    for (QPushButton *b : {applyButton, cancelButton})
        b->setMinimumHeight(m_fillButton->sizeHint().height());
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_fillButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(buttons);

    connect(m_fillButton, &QPushButton::clicked, this, &TFormOrgYear::fillFromOrganization);
    // accepted goes to apply rather than accept, so the dialog closes only after a successful
    // save.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormOrgYear::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_okato, &PickerField::pickRequested, this, &TFormOrgYear::pickTerritory);
    connect(m_rosprir, &PickerField::pickRequested, this, &TFormOrgYear::pickOffice);

    auto *columns = new QGridLayout;
    columns->addWidget(info, 0, 0, 2, 1);
    columns->addWidget(codes, 0, 1);
    columns->addWidget(official, 1, 1);
    columns->setColumnStretch(0, 3);
    columns->setColumnStretch(1, 2);
    // Codes and the office name must show whole.
    const int codeWidth = fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0')));
    for (QWidget *code : std::initializer_list<QWidget *>{m_okpo, m_okved, m_okato->lineEdit(), m_oktmo})
        code->setMinimumWidth(codeWidth);
    // The picker's edit is made wide enough for this long office name plus 48 pixels.
    m_rosprir->lineEdit()->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("УРПН по Ханты-Мансийскому автономному округу - Югре")) + 48);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow);
    // The dialog cannot be shrunk below what the layout needs.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Filling comes after every widget exists; without a loaded year the fields stay empty.
    if (m_loaded)
        fill(m_stored);
}

void TFormOrgYear::fill(const YearRequisites &r)
{
    m_index->setText(r.index);
    m_address->setText(r.address);
    m_street->setText(r.street);
    m_phone->setText(r.phone);
    m_director->setText(r.director);
    m_edocId->setText(r.edocId);
    m_rosprir->setText(r.rosprir);
    m_okpo->setText(r.okpo);
    m_okved->setText(r.okved);
    m_okato->setText(r.okato);
    m_oktmo->setText(r.oktmo);
    m_okonh->setText(r.okonh);
    m_okogu->setText(r.okogu);
    m_okfs->setText(r.okfs);
    m_okopf->setText(r.okopf);
    m_post->setText(r.compiledFormPost);
    m_compilerName->setText(r.compiledFormName);
    m_compilerPhone->setText(r.compilerPhone);
    m_documentDate->setDateText(r.documentDate);
    // Every child line edit, the disabled info fields and the pickers' edits included, is scrolled
    // to its start, since setText leaves the cursor at the end.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

YearRequisites TFormOrgYear::requisites() const
{
    // Starting from the stored copy keeps members the form does not show, such as orgId.
    YearRequisites r = m_stored;
    r.index = m_index->text();
    r.address = m_address->text();
    r.street = m_street->text();
    r.phone = m_phone->text();
    r.director = m_director->text();
    r.edocId = m_edocId->text();
    r.rosprir = m_rosprir->text();
    r.okpo = m_okpo->text();
    r.okved = m_okved->text();
    r.okato = m_okato->text();
    r.oktmo = m_oktmo->text();
    r.okonh = m_okonh->text();
    r.okogu = m_okogu->text();
    r.okfs = m_okfs->text();
    r.okopf = m_okopf->text();
    r.compiledFormPost = m_post->text();
    r.compiledFormName = m_compilerName->text();
    r.compilerPhone = m_compilerPhone->text();
    r.documentDate = m_documentDate->dateText();
    return r;
}

void TFormOrgYear::apply()
{
    // Without a loaded year, Apply neither saves nor closes.
    if (!m_loaded)
        return;
    // On any outcome but Saved the dialog stays open with the entered texts.
    if (YearOps::save(m_dm, m_messenger, requisites()) == YearOps::SaveOutcome::Saved)
        accept();
}

void TFormOrgYear::fillFromOrganization()
{
    // Refusing leaves every field as it was. The electronic id, RPN office, official's fields and
    // date are never touched by this fill.
    if (!m_messenger.confirm(QStringLiteral("При заполнении данных на основе инфомации по организации произойдет замена уже "
                                            "заполненных полей. Продолжить?")))
        return;
    // Only the widgets change; m_stored keeps the saved values, so Cancel afterwards discards the
    // copy.
    m_index->setText(m_org.index);
    m_address->setText(m_org.address);
    m_street->setText(m_org.street);
    m_phone->setText(m_org.phone);
    m_director->setText(m_org.director);
    m_okpo->setText(m_org.okpo);
    m_okved->setText(m_org.okved);
    m_okonh->setText(m_org.okonh);
    m_okato->setText(m_org.okato);
    m_oktmo->setText(m_org.oktmo);
    m_okogu->setText(m_org.okogu);
    m_okfs->setText(m_org.okfs);
    m_okopf->setText(m_org.okopf);
}

void TFormOrgYear::pickTerritory()
{
    // A modal picker; on Cancel both OKATO and OKTMO keep their texts.
    TFormOKATOPick picker(m_dm, this);
    if (picker.exec() == QDialog::Accepted) {
        m_okato->setText(picker.okato());
        m_oktmo->setText(picker.oktmo());
        m_oktmo->setCursorPosition(0);
    }
}

void TFormOrgYear::pickOffice()
{
    // The current office text is passed to the picker; on acceptance its short name replaces it.
    TFormChooseRpn picker(m_messenger, m_rosprir->text(), this);
    if (picker.exec() == QDialog::Accepted)
        m_rosprir->setText(picker.shortName());
}
