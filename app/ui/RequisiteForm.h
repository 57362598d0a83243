#pragma once

#include <QHash>
#include <QString>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

// Building blocks of the read-only requisite pages: fields are kept by column name.
namespace RequisiteForm {

using Fields = QHash<QString, QLineEdit *>;

QFormLayout *newForm(QGroupBox *box);
// A read-only field under `caption`; a hint shows as a grey second line of the caption.
QLineEdit *addField(QFormLayout *form, const QString &caption, const QString &column, Fields &fields,
                    const QString &hint = QString());
// Columns kept on a page but not shown.
void addHiddenFields(QWidget *owner, const QStringList &columns, Fields &fields);
// Looks normal but takes no input: the pages show the requisites, the editors change them.
void makeDisplayOnly(QWidget *widget);
void setText(const Fields &fields, const char *column, const QString &text);

} // namespace RequisiteForm
