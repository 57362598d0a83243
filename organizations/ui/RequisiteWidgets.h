#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QTableWidget;
class QWidget;

// Field makers shared by the requisite editors.
namespace RequisiteWidgets {

// A free text of at most `maxLength` characters (the width of its column).
QLineEdit *text(QWidget *parent, int maxLength);
// Digits only, at most `maxDigits` typed. A stored text that breaks the rule is shown whole, not cut.
QLineEdit *digits(QWidget *parent, int maxDigits);
// The mouse wheel leaves the combo box alone while it has the keyboard focus.
void ignoreWheelWhenFocused(QComboBox *box);

// The classifier pickers' result list: read only, whole rows, one at a time, the last column stretched.
void setUpPickList(QTableWidget *list);
// "Выбрать" (default; also a double click on the list) runs `choose`; "Закрыть" rejects the dialog.
QDialogButtonBox *pickButtons(QDialog *dialog, QTableWidget *list, const std::function<void()> &choose);

} // namespace RequisiteWidgets
