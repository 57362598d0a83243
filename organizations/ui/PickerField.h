#pragma once

#include <QLineEdit>

class QToolButton;

// A read-only text filled by a picker: its button and a double click on the text ask for the picker.
class PickerField : public QWidget
{
    Q_OBJECT
public:
    explicit PickerField(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }

signals:
    void pickRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};
