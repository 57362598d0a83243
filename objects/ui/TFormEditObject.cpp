/*
 * Edits one object's name, address, OKATO and OKTMO in a dialog and writes nothing itself.
 * object() returns a copy of the object it was given with only those four texts replaced, so any
 * other field comes back unchanged. "Принять" stays disabled while the name is empty or only
 * spaces. The copy button fills all four fields from ObjectOps::copiedFromReportingPeriod. The
 * OKATO picker sets OKATO and OKTMO together.
 */
#include "TFormEditObject.h"

#include "PickerField.h"
#include "TFormOKATOPick.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFormEditObject::TFormEditObject(TDM &dm, const YearObject &object, QWidget *parent) : QDialog(parent), m_dm(dm), m_object(object)
{
    setWindowTitle(QStringLiteral("Изменение параметров объекта"));
    m_name = new QLineEdit(object.name, this);
    // Typing stops at 500 characters; a longer stored text (made by the annual build) is kept whole.
    m_name->setMaxLength(std::max<int>(500, int(object.name.size())));
    m_address = new QLineEdit(object.address, this);
    // The address follows the same rule: at least 500 characters, or the stored length if that is
    // longer.
    m_address->setMaxLength(std::max<int>(500, int(object.address.size())));
    m_okato = new PickerField(this);
    m_okato->setText(object.okato);
    m_oktmo = new QLineEdit(object.oktmo, this);
    // OKTMO cannot be typed; it changes only through the territory picker or the copy button.
    m_oktmo->setReadOnly(true);
    m_copy = new QPushButton(QStringLiteral("Копировать \nс отчетного периода"), this);
    m_accept = new QPushButton(QStringLiteral("Принять"), this);
    m_accept->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отменить"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Название:"), m_name);
    form->addRow(QStringLiteral("Адрес:"), m_address);
    form->addRow(QStringLiteral("ОКАТО"), m_okato);
    form->addRow(QStringLiteral("ОКТМО:"), m_oktmo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    // A name of only spaces counts as empty; the call after the connect sets the button for the
    // name loaded at start.
    auto enable = [this] { m_accept->setEnabled(!m_name->text().trimmed().isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, enable);
    enable();
    connect(m_copy, &QPushButton::clicked, this, &TFormEditObject::copyFromReportingPeriod);
    connect(m_okato, &PickerField::pickRequested, this, &TFormEditObject::pickTerritory);
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

YearObject TFormEditObject::object() const
{
    // Starting from the stored object keeps its id and any other fields it carries.
    YearObject o = m_object;
    o.name = m_name->text();
    o.address = m_address->text();
    o.okato = m_okato->text();
    o.oktmo = m_oktmo->text();
    return o;
}

void TFormEditObject::copyFromReportingPeriod()
{
    // Copying overwrites whatever was typed in all four fields; nothing is stored until the dialog
    // is accepted and the manager writes it.
    const YearObject copied = ObjectOps::copiedFromReportingPeriod(m_dm, m_object);
    m_name->setText(copied.name);
    m_address->setText(copied.address);
    m_okato->setText(copied.okato);
    m_oktmo->setText(copied.oktmo);
}

void TFormEditObject::pickTerritory()
{
    TFormOKATOPick picker(m_dm, this);
    // A cancelled picker leaves both codes as they were.
    if (picker.exec() == QDialog::Accepted) {
        m_okato->setText(picker.okato());
        m_oktmo->setText(picker.oktmo());
        // Moving the cursor to the start shows the beginning of a long code in the read-only
        // field.
        m_oktmo->setCursorPosition(0);
    }
}
