#pragma once

#include <QDate>
#include <QLineEdit>

// A date typed as day.month.year. A text that is not a date on or after 01.01.2000 stays as typed and is
// marked invalid; saving then keeps the stored date.
class RequisiteDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit RequisiteDateEdit(QWidget *parent = nullptr);

    // The typed text, empty when nothing but the mask is left.
    QString dateText() const;
    void setDateText(const QString &text);
    // Null when the text is not a valid date.
    QDate date() const;
    // Something is typed but it is not a valid date.
    bool isMarkedInvalid() const { return m_invalid; }

private:
    void updateMark();

    bool m_invalid = false;
};
