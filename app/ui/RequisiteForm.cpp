/*
 * Helpers for read-only requisite pages. Each field, shown or hidden, goes into a Fields hash
 * under its column name, which is also its object name, so later code fills it by column through
 * setText.
 */
#include "RequisiteForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace RequisiteForm {

QFormLayout *newForm(QGroupBox *box)
{
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setVerticalSpacing(5);
    return form;
}

// The field has no parent until addRow hands it to the form's widget; a repeated column replaces
// the earlier hash entry but leaves the first field on the form.
QLineEdit *addField(QFormLayout *form, const QString &caption, const QString &column, Fields &fields, const QString &hint)
{
    auto *field = new QLineEdit;
    field->setReadOnly(true);
    field->setObjectName(column);
    fields.insert(column, field);
    if (hint.isEmpty()) {
        form->addRow(caption, field);
    } else {
        // The markup makes QLabel treat the caption as rich text, so <br> puts the hint on a
        // second, grey line.
        auto *label = new QLabel(caption + QStringLiteral("<br><span style='color:#6a726e'>") + hint
                                 + QStringLiteral("</span>"));
        form->addRow(label, field);
    }
    return field;
}

void addHiddenFields(QWidget *owner, const QStringList &columns, Fields &fields)
{
    for (const QString &column : columns) {
        // Parented to owner but in no layout, so it stays invisible yet holds a value like the
        // shown fields.
        auto *field = new QLineEdit(owner);
        field->setObjectName(column);
        field->hide();
        fields.insert(column, field);
    }
}

void makeDisplayOnly(QWidget *widget)
{
    // Clicks pass through to what lies beneath and the widget never takes keyboard focus, so
    // neither mouse nor Tab reaches it.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
}

void setText(const Fields &fields, const char *column, const QString &text)
{
    // column must have been registered by addField or addHiddenFields.
    QLineEdit *field = fields.value(QString::fromLatin1(column));
    field->setText(text);
    // Shows the start of a text longer than the field rather than its end.
    field->setCursorPosition(0);
}

} // namespace RequisiteForm
