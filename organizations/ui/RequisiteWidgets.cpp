/*
 * Builds the field widgets and picker-dialog parts that the requisite editors share. These are
 * length-limited and digit-only line edits, a wheel filter for combo boxes, and the setup and
 * buttons of a single-choice result table. The picker's "Выбрать" button and a double click both
 * run the same `choose` callback.
 */
#include "RequisiteWidgets.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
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
        // The wheel is swallowed only while the box has focus; otherwise the event goes on as
        // normal.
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
    // The guard is parented to the box, so it is deleted together with the box.
    box->installEventFilter(new WheelGuard(box));
}

void setUpPickList(QTableWidget *list)
{
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    // Rows are the font's height plus 6 px.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setStretchLastSection(true);
}

QDialogButtonBox *pickButtons(QDialog *dialog, QTableWidget *list, const std::function<void()> &choose)
{
    // The box is created without a parent; the caller must put it into the dialog's layout.
    auto *buttons = new QDialogButtonBox;
    QPushButton *chooseButton = buttons->addButton(QStringLiteral("Выбрать"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    chooseButton->setDefault(true);
    // Accept runs `choose` instead of QDialog::accept, so `choose` decides whether the dialog
    // closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, choose);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The lambda holds its own copy of `choose`, so it stays valid after the caller's function
    // object is gone.
    QObject::connect(list, &QTableWidget::cellDoubleClicked, dialog, [choose] { choose(); });
    return buttons;
}

} // namespace RequisiteWidgets
