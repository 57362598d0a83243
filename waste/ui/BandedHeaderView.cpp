/*
 * A horizontal header that splits each "|"-separated caption into levels and draws them as merged
 * cells across stacked bands. computeBands lazily fills the per-band heights and the section
 * levels, and m_dirty guards that cache. invalidate sets m_dirty again on a resize, a section
 * count change, a header change or a model reset. cell() gives a key and text for each section and
 * band. Vertically adjacent bands with equal keys form one tall cell, and runOf merges
 * horizontally adjacent visible sections with equal keys. cellRect and paintEvent combine both
 * spans, so each merged cell is drawn once. A follower takes its band heights from a leader header
 * and recomputes when the leader's bands change.
 */
#include "BandedHeaderView.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

namespace {
// Pixels of space around the text inside a cell; it is counted once in each cell's wanted height.
constexpr int padding = 6;
// Limits how many text lines a single cell can ask for when band heights are computed.
constexpr int maxLinesPerCell = 8;

// Words wrap at blanks; a word wider than the cell breaks where it must rather than being cut off.
QTextOption wrapOption()
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays the text out at `width` and sums the line heights, rounding up. The result is the height
// the wrapped text needs.
int wrappedHeight(const QFont &font, const QString &text, int width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapOption());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}
} // namespace

BandedHeaderView::BandedHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionResized, this, [this] { invalidate(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { invalidate(); });
    QFont small = font();
    // The header text is drawn at 90% of the widget's font size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
}

void BandedHeaderView::setModel(QAbstractItemModel *model)
{
    // Drops every connection from the old model to this header, so a replaced model no longer
    // triggers invalidate.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { invalidate(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { invalidate(); });
    }
    invalidate();
}

void BandedHeaderView::followBands(BandedHeaderView *leader)
{
    m_leader = leader;
    if (leader)
        connect(leader, &BandedHeaderView::bandsChanged, this, [this] { invalidate(); });
    invalidate();
}

QStringList BandedHeaderView::levels(int logicalIndex) const
{
    // With no model the list is empty; an empty caption splits into one empty level.
    QStringList parts = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().split(u'|')
                                : QStringList();
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

int BandedHeaderView::bandCount() const
{
    computeBands();
    return int(m_heights.size());
}

QList<int> BandedHeaderView::bandHeights() const
{
    computeBands();
    return m_heights;
}

BandedHeaderView::Cell BandedHeaderView::cell(int logicalIndex, int band) const
{
    computeBands();
    const QStringList &parts = m_levels.value(logicalIndex);
    const int bands = int(m_heights.size());
    const int n = int(parts.size());
    // A caption with one level gets the key "#i" in every band. That key is unique to the section,
    // so the cell spans the full height and never merges sideways.
    if (n <= 1)
        return {QStringLiteral("#%1").arg(logicalIndex), parts.value(0)};
    // The bottom band always holds the section's own last level, under a per-section key, so leaf
    // cells never merge.
    if (band == bands - 1)
        return {QStringLiteral("#%1/leaf").arg(logicalIndex), parts.last()};
    // The depth is clamped to the last-but-one level, which then repeats down to the bottom band.
    // With 3 bands, "A|B" gives "A" in bands 0 and 1 (key "A/0") and the leaf "B" in band 2. The
    // key holds the whole prefix, so equal text under different parents does not merge.
    const int depth = qMin(band, n - 2);
    return {parts.mid(0, depth + 1).join(u'|') + QStringLiteral("/%1").arg(depth), parts.at(depth)};
}

void BandedHeaderView::invalidate()
{
    // The height of sizeHint can change, so geometry is updated. Followers learn of the change
    // through bandsChanged.
    m_dirty = true;
    updateGeometry();
    viewport()->update();
    emit bandsChanged();
}

void BandedHeaderView::computeBands() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    const int count = this->count();
    m_levels.clear();
    // There is always at least one band, even with no sections.
    int bands = 1;
    for (int i = 0; i < count; ++i) {
        m_levels << levels(i);
        bands = qMax(bands, int(m_levels.last().size()));
    }
    if (m_leader) {
        // The leader's heights are used only when they cover all of this header's bands; otherwise
        // they are replaced by the header's own computation below.
        m_heights = m_leader->bandHeights();
        if (m_heights.size() >= bands)
            return;
    }
    const QFontMetrics fm(font());
    const int line = fm.height();
    // Every band starts at one text line plus padding.
    m_heights.fill(line + padding, bands);
    // Cells spanning fewer bands first, so a tall cell only adds what its bands still lack.
    for (int span = 1; span <= bands; ++span) {
        for (int visual = 0; visual < count; ++visual) {
            const int logical = logicalIndex(visual);
            if (isSectionHidden(logical))
                continue;
            for (int band = 0; band < bands; ++band) {
                const Cell c = cell(logical, band);
                // Skips bands that continue the cell above, so each cell is measured once, from
                // its top band.
                if (band > 0 && cell(logical, band - 1).key == c.key)
                    continue;
                int last = band;
                while (last + 1 < bands && cell(logical, last + 1).key == c.key)
                    ++last;
                if (last - band + 1 != span)
                    continue;
                const QList<int> run = runOf(visual, band);
                // A horizontally merged cell is measured only by its first visible section, using
                // the summed width of the whole run.
                if (run.first() != visual)
                    continue;
                int width = 0;
                for (int v : run)
                    width += sectionSize(this->logicalIndex(v));
                const int room = qMax(8, width - padding);
                // Example: text that wraps into 3 lines of 15 px wants 45 + 6 = 51 px. The cap is
                // 8 lines, so at most 120 + 6 px.
                const int want = qMin(wrappedHeight(font(), c.text, room), line * maxLinesPerCell) + padding;
                int have = 0;
                for (int b = band; b <= last; ++b)
                    have += m_heights.at(b);
                // The shortfall goes into the cell's bottom band. Example: a cell spanning two 21
                // px bands that wants 51 px adds 9 px to the second band.
                if (have < want)
                    m_heights[last] += want - have;
            }
        }
    }
}

QList<int> BandedHeaderView::runOf(int visual, int band) const
{
    const QString key = cell(logicalIndex(visual), band).key;
    int first = visual;
    int last = visual;
    auto sameAt = [&](int v) { return !isSectionHidden(logicalIndex(v)) && cell(logicalIndex(v), band).key == key; };
    // Hidden sections are stepped over without ending the run, so a hidden column between two
    // matching ones does not split the merged cell.
    for (int v = visual - 1; v >= 0; --v) {
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (!sameAt(v))
            break;
        first = v;
    }
    for (int v = visual + 1; v < count(); ++v) {
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (!sameAt(v))
            break;
        last = v;
    }
    QList<int> run;
    // The result holds only visible sections, from the leftmost to the rightmost match.
    for (int v = first; v <= last; ++v)
        if (!isSectionHidden(logicalIndex(v)))
            run << v;
    return run;
}

QRect BandedHeaderView::cellRect(int logicalIndex, int band) const
{
    computeBands();
    if (isSectionHidden(logicalIndex) || band < 0 || band >= m_heights.size())
        return {};
    const Cell c = cell(logicalIndex, band);
    int top = 0;
    for (int b = 0; b < band; ++b)
        top += m_heights.at(b);
    // Walks up to the cell's top band and moves `top` back by each band it crosses.
    int first = band;
    while (first > 0 && cell(logicalIndex, first - 1).key == c.key) {
        --first;
        top -= m_heights.at(first);
    }
    int height = 0;
    // The height sums every band downward that still carries the same key.
    for (int b = first; b < m_heights.size() && cell(logicalIndex, b).key == c.key; ++b)
        height += m_heights.at(b);
    const QList<int> run = runOf(visualIndex(logicalIndex), band);
    // The horizontal extent runs from the left edge of the run's first section to the right edge
    // of its last one, in viewport coordinates.
    const int left = sectionViewportPosition(this->logicalIndex(run.first()));
    const int right = sectionViewportPosition(this->logicalIndex(run.last())) + sectionSize(this->logicalIndex(run.last()));
    return QRect(left, top, right - left, height);
}

QSize BandedHeaderView::sizeHint() const
{
    // The height comes from the bands; the width comes from QHeaderView.
    QSize size = QHeaderView::sizeHint();
    int height = 0;
    for (int h : bandHeights())
        height += h;
    size.setHeight(height);
    return size;
}

void BandedHeaderView::paintEvent(QPaintEvent *event)
{
    computeBands();
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int bands = int(m_heights.size());
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int x = sectionViewportPosition(logical);
        // Skips sections that lie wholly outside the repainted area.
        if (x > area.right() || x + sectionSize(logical) < area.left())
            continue;
        for (int band = 0; band < bands; ++band) {
            const Cell c = cell(logical, band);
            if (band > 0 && cell(logical, band - 1).key == c.key)
                continue; // drawn with the band above
            const QList<int> run = runOf(visual, band);
            // A spanning cell is drawn once, by its first section that is on screen.
            int firstShown = run.first();
            for (int v : run) {
                const int l = logicalIndex(v);
                if (sectionViewportPosition(l) + sectionSize(l) >= area.left()) {
                    firstShown = v;
                    break;
                }
            }
            if (firstShown != visual)
                continue;
            const QRect rect = cellRect(logical, band);
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = rect;
            option.section = logical;
            option.position = QStyleOptionHeader::Middle;
            option.textAlignment = Qt::AlignCenter;
            painter.save();
            style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
            painter.setPen(palette().color(QPalette::ButtonText));
            const QRect textRect = rect.adjusted(padding / 2, padding / 2, -padding / 2, -padding / 2);
            // The text height is capped at the rect height, so overlong text is centred on the
            // rect and clipped.
            const int textHeight = qMin(wrappedHeight(font(), c.text, textRect.width()), textRect.height());
            const QRectF centred(textRect.left(), textRect.top() + (textRect.height() - textHeight) / 2.0,
                                 textRect.width(), textHeight);
            painter.setClipRect(rect);
            painter.drawText(centred, c.text, wrapOption());
            painter.restore();
        }
    }
}

bool BandedHeaderView::viewportEvent(QEvent *event)
{
    // Every tooltip event is consumed; when no cell lies under the mouse, any shown tooltip is
    // hidden.
    if (event->type() == QEvent::ToolTip) {
        // The whole caption of the cell under the mouse: narrow columns cut long captions.
        auto *help = static_cast<QHelpEvent *>(event);
        const int logical = logicalIndexAt(help->pos());
        if (logical >= 0) {
            for (int band = 0; band < bandCount(); ++band) {
                if (cellRect(logical, band).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), cell(logical, band).text, this);
                    return true;
                }
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(event);
}
