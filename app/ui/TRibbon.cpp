/*
 * Builds a ribbon from a tab bar stacked over panels of button groups, where tab i shows panel i.
 * addTab keeps that pairing by adding one panel per tab in the same order. addGroup places groups
 * on a tab's panel, and finishTab closes the panel and fixes the height. The tab bar's
 * currentChanged switches the panel and is passed on as tabChanged.
 */
#include "TRibbon.h"

#include "RibbonGroup.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QColor kProgramColour(0x2a, 0x6e, 0x46);

// The application tab is a filled block like the file tab of office programs.
class RibbonTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            // Tab 0 bypasses the style: a solid block one pixel below the top, with its caption in
            // bold white, trimmed so padding spaces in the caption do not shift the centring.
            if (i == 0) {
                const QRect r = tabRect(i).adjusted(0, 1, 0, 0);
                p.fillRect(r, kProgramColour);
                QFont bold = font();
                bold.setBold(true);
                p.setFont(bold);
                p.setPen(Qt::white);
                p.drawText(r, Qt::AlignCenter, tabText(i).trimmed());
                p.setFont(font());
                continue;
            }
            p.drawControl(QStyle::CE_TabBarTab, option);
        }
    }

    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (index == 0) {
            QFont bold = font();
            bold.setBold(true);
            // The width follows the bold caption plus 28 pixels of margin, e.g. a 60-pixel caption
            // gives an 88-pixel tab; the base hint measures the caption in the normal font.
            size.setWidth(QFontMetrics(bold).horizontalAdvance(tabText(0).trimmed()) + 28);
        }
        return size;
    }
};

} // namespace

TRibbon::TRibbon(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);
    m_tabs = new RibbonTabBar(this);
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tabs);
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("ribbonPanels"));

    m_panels->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_panels);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fonts set on the groups stay theirs: colours come from palettes, not from a style sheet.
    QPalette panelPalette = m_panels->palette();
    panelPalette.setColor(QPalette::Window, QColor(0xf7, 0xf9, 0xf8));
    m_panels->setPalette(panelPalette);
    m_panels->setAutoFillBackground(true);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        // currentChanged reports -1 when no tab is current; the check keeps the stack from being
        // set out of range, while tabChanged still passes every value on.
        if (tab >= 0 && tab < m_panels->count())
            m_panels->setCurrentIndex(tab);
        emit tabChanged(tab);
    });
}

int TRibbon::addTab(const QString &caption)
{
    const int tab = m_tabs->addTab(caption);
    auto *panel = new QWidget(m_panels);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    m_panels->addWidget(panel);
    return tab;
}

RibbonGroup *TRibbon::addGroup(int tab, const QString &caption)
{
    QWidget *panel = m_panels->widget(tab);
    auto *group = new RibbonGroup(caption, panel);
    // A notch smaller than the pages, as ribbons are: the widest tab must fit a 1366-pixel screen.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    group->setFont(small);
    // The cast holds because addTab gave every panel a QHBoxLayout; tab must be one returned by
    // addTab.
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(group);
    return group;
}

void TRibbon::finishTab(int tab)
{
    // The height is the tallest panel so far, so switching tabs never resizes the ribbon;
    // finishing the tabs in order leaves the last call covering every panel.
    static_cast<QHBoxLayout *>(m_panels->widget(tab)->layout())->addStretch(1);
    int height = 0;
    for (int i = 0; i < m_panels->count(); ++i)
        height = qMax(height, m_panels->widget(i)->sizeHint().height());
    m_panels->setFixedHeight(height);
}

int TRibbon::currentTab() const
{
    return m_tabs->currentIndex();
}

void TRibbon::setCurrentTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

QPoint TRibbon::tabBottomLeft(int tab) const
{
    return m_tabs->mapToGlobal(m_tabs->tabRect(tab).bottomLeft());
}
