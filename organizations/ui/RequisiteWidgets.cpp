#include "RequisiteWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->hasFocus())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace RequisiteWidgets {

QLineEdit *text(QWidget *parent, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *digits(QWidget *parent, int maxDigits)
{
    auto *edit = new QLineEdit(parent);
    // A validator and not maxLength: setText must not cut a longer stored value.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), edit));
    return edit;
}

void ignoreWheelWhenFocused(QComboBox *box)
{
    box->installEventFilter(new WheelGuard(box));
}

} // namespace RequisiteWidgets
