/*
 * Stacks the grid over a footer strip, a second read-only GridTableView with its own model, and
 * keeps the strip aligned with the grid. Column widths are copied on every resize, the horizontal
 * scroll value follows the grid's, and syncFooter matches the strip's row indicator, height and
 * idle scroll bar to the grid. The widths the user chose live in m_userWidths. fitFooterTexts
 * widens columns whose footer text would be cut, and sets m_fitting so those resizes are not
 * recorded as the user's. An event filter on the header viewports tells user drags from
 * programmatic resizes and reports each finished drag.
 */
#include "GroupedGrid.h"

#include "FooterModel.h"
#include "GridTableView.h"
#include "GroupedRowsModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

GroupedGrid::GroupedGrid(QWidget *parent) : QWidget(parent), m_view(new GridTableView(this)), m_footer(new GridTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    m_footer->horizontalHeader()->hide();
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setReadOnly(true);
    m_footer->setFocusPolicy(Qt::NoFocus);
    m_footer->setSelectionMode(QAbstractItemView::NoSelection);
    m_footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_view->horizontalScrollBar(), &QAbstractSlider::valueChanged, m_footer->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_view->horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { syncFooter(); });
    connect(m_view->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { syncFooter(); });
    // Every resize is mirrored in the footer, but a width is recorded as the user's only while a
    // button is down on a caption and no fitting runs. Columns beyond the user list are not
    // recorded.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        m_footer->setColumnWidth(logical, size);
        if (m_fitting || !m_userDragging || logical >= m_userWidths.size())
            return;
        m_userWidths[logical] = size;
        m_userResized = true;
    });
    watchHeader(m_view->horizontalHeader()->viewport());
    connect(m_view, &GridTableView::geometriesUpdated, this, [this] { syncFooter(); });
}

void GroupedGrid::setModels(GroupedRowsModel *model, FooterModel *footer)
{
    m_model = model;
    m_footerModel = footer;
    m_view->setModel(model);
    m_footer->setModel(footer);
    if (footer) {
        // A reset refits the strip and the widths; a data change can alter totals, so it refits
        // widths only.
        connect(footer, &QAbstractItemModel::modelReset, this, [this] { syncFooter(); });
        connect(footer, &QAbstractItemModel::modelReset, this, [this] { fitFooterTexts(); });
        connect(footer, &QAbstractItemModel::dataChanged, this, [this] { fitFooterTexts(); });
        // The footer's overlay exists only if frozen columns were set before the models.
        if (m_footer->frozenView())
            m_footer->frozenView()->setSelectionMode(QAbstractItemView::NoSelection);
    }
    for (int c = 0; model && c < model->columnCount(); ++c)
        m_footer->setColumnWidth(c, m_view->columnWidth(c));
    syncFooter();
}

void GroupedGrid::setColumnWidths(const QList<int> &widths)
{
    m_userWidths = widths;
    // m_fitting keeps these programmatic resizes out of the user widths that were just assigned.
    m_fitting = true;
    for (int c = 0; c < widths.size(); ++c) {
        m_view->setColumnWidth(c, widths.at(c));
        m_footer->setColumnWidth(c, widths.at(c));
    }
    m_fitting = false;
    fitFooterTexts();
    syncFooter();
}

int GroupedGrid::footerTextWidth(int column) const
{
    if (!m_footerModel || !m_footerVisible)
        return 0;
    // The item view's own text margins on both sides and the grid line: less than this and the text is elided.
    const int margin = m_footer->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_footer) + 1;
    int widest = 0;
    for (int r = 0; r < m_footerModel->rowCount(); ++r) {
        const QModelIndex index = m_footerModel->index(r, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QFont font = m_footer->font();
        const QVariant own = index.data(Qt::FontRole);
        if (own.isValid())
            font = own.value<QFont>().resolve(font);
        widest = qMax(widest, QFontMetrics(font).horizontalAdvance(text) + 2 * margin + 2);
    }
    return widest;
}

void GroupedGrid::fitFooterTexts()
{
    if (!m_model)
        return;
    m_fitting = true;
    for (int c = 0; c < m_userWidths.size() && c < m_model->columnCount(); ++c) {
        // Example: user width 80 and a total needing 95 give 95; a user width of 120 stays 120.
        const int width = qMax(m_userWidths.at(c), footerTextWidth(c));
        if (m_view->columnWidth(c) != width) {
            m_view->setColumnWidth(c, width);
            m_footer->setColumnWidth(c, width);
        }
    }
    m_fitting = false;
}

void GroupedGrid::watchHeader(QWidget *headerViewport)
{
    headerViewport->installEventFilter(this);
}

bool GroupedGrid::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A double-click counts too, since double-clicking a border resizes the column.
        m_userDragging = true;
        break;
    case QEvent::MouseButtonRelease:
        m_userDragging = false;
        // The change is reported only when a border actually moved while the button was down.
        if (m_userResized) {
            m_userResized = false;
            // Narrowed below a total: the total still shows whole.
            fitFooterTexts();
            emit userColumnWidthsChanged();
        }
        break;
    default:
        break;
    }
    // The event is not consumed; the header still handles it.
    return QWidget::eventFilter(watched, event);
}

void GroupedGrid::setFrozenColumnCount(int count)
{
    m_view->setFrozenColumnCount(count);
    m_footer->setFrozenColumnCount(count);
    // The frozen columns' captions belong to the overlay: a border dragged there is the user's choice too.
    if (m_view->frozenView() && m_watchedOverlay != m_view->frozenView()) {
        m_watchedOverlay = m_view->frozenView();
        watchHeader(m_view->frozenView()->horizontalHeader()->viewport());
    }
    if (m_footer->frozenView()) {
        m_footer->frozenView()->horizontalHeader()->hide();
        m_footer->frozenView()->setSelectionMode(QAbstractItemView::NoSelection);
    }
    syncFooter();
}

int GroupedGrid::frozenColumnCount() const
{
    return m_view->frozenColumnCount();
}

void GroupedGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    fitFooterTexts();
    syncFooter();
}

bool GroupedGrid::isFooterVisible() const
{
    return m_footerVisible;
}

void GroupedGrid::setReadOnly(bool readOnly)
{
    m_view->setReadOnly(readOnly);
}

void GroupedGrid::syncFooter()
{
    const int rows = m_footerModel ? m_footerModel->rowCount() : 0;
    // The strip is hidden when it is turned off or the footer model has no rows.
    const bool shown = m_footerVisible && rows > 0;
    m_footer->setVisible(shown);
    if (!shown)
        return;
    // The strip's row indicator is as wide as the grid's, so its columns start where the grid's do.
    m_footer->verticalHeader()->setFixedWidth(m_view->verticalHeader()->width());
    // Example: 2 rows of 22 px with a 1-pixel frame give a height of 46 px.
    m_footer->setFixedHeight(rows * m_footer->rowHeight() + 2 * m_footer->frameWidth());
    // An idle scroll bar beside the strip matches the grid's, so both scroll sideways over the same range.
    m_footer->setVerticalScrollBarPolicy(m_view->verticalScrollBar()->maximum() > 0 ? Qt::ScrollBarAlwaysOn
                                                                                     : Qt::ScrollBarAlwaysOff);
    m_footer->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
}
