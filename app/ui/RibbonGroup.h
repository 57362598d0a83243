#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;
class RibbonButton;

// A group of the ribbon: its controls in a row, its caption centred underneath.
class RibbonGroup : public QFrame
{
    Q_OBJECT
public:
    RibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    RibbonButton *addButton(const QString &caption, const QIcon &icon, const QString &hint = QString());
    void addWidget(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_row;
    QLabel *m_caption;
};
