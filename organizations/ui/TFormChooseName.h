#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A name typed by the user; the caller sets the title and reads name() after OK.
class TFormChooseName : public QDialog
{
    Q_OBJECT
public:
    explicit TFormChooseName(QWidget *parent = nullptr);

    QString name() const;
    void setName(const QString &name);
    QLineEdit *nameField() const { return m_name; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *closeButton() const { return m_close; }

private:
    void updateButton();

    QLineEdit *m_name;
    QPushButton *m_choose;
    QPushButton *m_close;
};
