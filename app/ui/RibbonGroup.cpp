/*
 * A ribbon group frame: a vertical layout holds a row of controls, which takes all the spare
 * height, above a centred caption label. Buttons and other widgets go into the row top-aligned.
 * paintEvent adds a vertical divider at the right edge after the frame is painted.
 */
#include "RibbonGroup.h"

#include "RibbonButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ribbonGroup"));
    setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(this);
    // The wider right margin keeps controls clear of the divider drawn in the last pixel column.
    column->setContentsMargins(4, 2, 6, 1);
    column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setSpacing(1);
    column->addLayout(m_row, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    QPalette captionPalette = m_caption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(0x5a, 0x66, 0x60));
    m_caption->setPalette(captionPalette);
    column->addWidget(m_caption);
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

RibbonButton *RibbonGroup::addButton(const QString &caption, const QIcon &icon, const QString &hint)
{
    auto *button = new RibbonButton(caption, icon, this);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    m_row->addWidget(button, 0, Qt::AlignTop);
    return button;
}

void RibbonGroup::addWidget(QWidget *widget)
{
    // The group becomes the widget's owner, just as for buttons made by addButton.
    widget->setParent(this);
    m_row->addWidget(widget, 0, Qt::AlignTop);
}

void RibbonGroup::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0xd3, 0xd9, 0xd5));
    // A one-pixel line stopping 4 pixels short of top and bottom, separating this group from the
    // next.
    p.drawLine(width() - 1, 4, width() - 1, height() - 4);
}
