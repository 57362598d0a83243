#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// Field makers shared by the requisite editors.
namespace RequisiteWidgets {

// A free text of at most `maxLength` characters (the width of its column).
QLineEdit *text(QWidget *parent, int maxLength);
// Digits only, at most `maxDigits` typed. A stored text that breaks the rule is shown whole, not cut.
QLineEdit *digits(QWidget *parent, int maxDigits);
// The mouse wheel leaves the combo box alone while it has the keyboard focus.
void ignoreWheelWhenFocused(QComboBox *box);

} // namespace RequisiteWidgets
