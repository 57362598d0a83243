/*
 * Implements the grid's table view and, through a second instance built by the private
 * constructor, the overlay that draws the frozen leading columns over the grid's left edge. The
 * overlay shares the grid's model and selection model. Signal connections made in
 * setFrozenColumnCount copy column widths and vertical scrolling between the two, and
 * updateFrozenColumns and updateFrozenGeometry keep the overlay's columns and size in step.
 * Clicks, activation and editing in the overlay are reported through, or decided by, the owning
 * grid. On a model reset the entry under the cursor is remembered and the cursor put back on it.
 * After normal painting, each group row is drawn again as one band across the row.
 */
#include "GridTableView.h"

#include "BandedHeaderView.h"
#include "GridDelegate.h"
#include "GroupedRowsModel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QScrollBar>

GridTableView::GridTableView(QWidget *parent) : QTableView(parent)
{
    setUp();
}

// Builds the frozen-column overlay: it follows the owner's header bands, has no row indicator,
// focus or scroll bars of its own, and draws a right border as the dividing line. Its vertical
// position is driven from the owner's scroll bar.
GridTableView::GridTableView(GridTableView *owner) : QTableView(owner), m_owner(owner)
{
    setUp();
    m_header->followBands(owner->m_header);
    verticalHeader()->hide();
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
}

void GridTableView::setUp()
{
    // setUp runs for both kinds of view; m_owner is already set by the constructor's initializer
    // list when the overlay calls it.
    m_header = new BandedHeaderView(this);
    setHorizontalHeader(m_header);
    // The overlay's delegate is parented to the owning grid, so it lives as long as the grid
    // rather than the overlay.
    m_delegate = new GridDelegate(m_owner ? m_owner : this);
    setItemDelegate(m_delegate);
    // A button click in either view is emitted from the top grid, so callers connect only to the
    // grid.
    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index) {
        GridTableView *top = m_owner ? m_owner : this;
        emit top->buttonClicked(index);
    });
    // Fixed row height of the font height plus 6 pixels; for example, a 16-pixel font gives
    // 22-pixel rows. rowHeight() reports this value.
    const int height = fontMetrics().height() + 6;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    // The same trigger set is restored by setReadOnly(false).
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
}

GroupedRowsModel *GridTableView::groupedModel() const
{
    return qobject_cast<GroupedRowsModel *>(model());
}

int GridTableView::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void GridTableView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // The overlay receives its model through QTableView::setModel directly, so this guard keeps
    // the connections below on the top grid, one set per model.
    if (m_owner || !model)
        return;
    // Leaving a column posts the row, as leaving the row does (the view connects that one itself).
    connect(selectionModel(), &QItemSelectionModel::currentColumnChanged, model, &QAbstractItemModel::submit);
    // Regrouping resets the model: the cursor stays on its entry.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Before the reset, keep the entry (not the row) under the cursor and its column. A group
        // row has no entry and keeps -1.
        GroupedRowsModel *grouped = groupedModel();
        const QModelIndex current = currentIndex();
        m_keptEntry = grouped && current.isValid() ? grouped->entryAt(current.row()) : -1;
        m_keptColumn = current.isValid() ? current.column() : 0;
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        GroupedRowsModel *grouped = groupedModel();
        // After the reset, look up the entry's new row. It is -1 when the entry is gone or lies
        // inside a collapsed group, and then the cursor stays where the reset left it. m_keptEntry
        // is cleared so a later reset cannot reuse it.
        const int row = grouped && m_keptEntry >= 0 ? grouped->rowOfEntry(m_keptEntry) : -1;
        m_keptEntry = -1;
        if (row >= 0)
            selectionModel()->setCurrentIndex(this->model()->index(row, m_keptColumn), QItemSelectionModel::ClearAndSelect);
    });
    // An existing overlay moves to the new model and must share the selection model that
    // QTableView::setModel has just replaced.
    if (m_frozen) {
        m_frozen->QTableView::setModel(model);
        m_frozen->setSelectionModel(selectionModel());
    }
    updateFrozenColumns();
}

void GridTableView::setFrozenColumnCount(int count)
{
    Q_ASSERT(!m_owner);
    // Negative counts become 0.
    m_frozenCount = qMax(0, count);
    // The overlay is created on the first positive count and then kept; a later count of 0 only
    // hides it, in updateFrozenColumns.
    if (m_frozenCount > 0 && !m_frozen) {
        m_frozen = new GridTableView(this);
        m_frozen->m_readOnly = m_readOnly;
        m_frozen->setEditTriggers(editTriggers());
        if (model()) {
            m_frozen->QTableView::setModel(model());
            m_frozen->setSelectionModel(selectionModel());
        }
        // The overlay is stacked above the grid's viewport so the frozen cells cover the grid's
        // own copies of them.
        viewport()->stackUnder(m_frozen);
        // A column resized in the grid is copied to the overlay when it is frozen, and the
        // overlay's width is fitted again.
        connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (m_frozen && logical < m_frozenCount)
                m_frozen->setColumnWidth(logical, size);
            updateFrozenGeometry();
        });
        // A border dragged in the overlay's header is copied back to the grid. The width check
        // skips sizes the grid already has, which ends the echo between the two connections.
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (logical < m_frozenCount && columnWidth(logical) != size)
                setColumnWidth(logical, size);
        });
        // Each vertical scroll bar sets the other; setValue with an unchanged value emits nothing,
        // so the pair settles.
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(m_frozen, &GridTableView::entryActivated, this, &GridTableView::entryActivated);
        // Group captions stay put while the columns scroll sideways: the moved pixels would be stale.
        connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, viewport(), [this] {
            if (m_frozenCount > 0)
                viewport()->update();
        });
    }
    updateFrozenColumns();
}

void GridTableView::updateFrozenColumns()
{
    // With count 2 and five columns, the overlay hides columns 2 to 4 and also every column the
    // grid hides, and gives columns 0 and 1 the grid's widths.
    if (!m_frozen)
        return;
    m_frozen->setVisible(m_frozenCount > 0);
    const int columns = model() ? model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        m_frozen->setColumnHidden(c, c >= m_frozenCount || isColumnHidden(c));
        if (c < m_frozenCount)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    updateFrozenGeometry();
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Group rows again as one band over the whole row: the grid's column lines must not cut their caption.
    GroupedRowsModel *grouped = groupedModel();
    // An empty or ungrouped model has no bands to draw.
    if (!grouped || grouped->rowCount() == 0)
        return;
    const int captionColumn = grouped->captionColumn();
    const auto [left, right] = groupCaptionSpan(captionColumn);
    // Only rows touching the repaint rectangle are visited. rowAt gives -1 where no row lies, and
    // that widens to the first or the last row.
    int first = rowAt(event->rect().top());
    int last = rowAt(event->rect().bottom());
    if (first < 0)
        first = 0;
    if (last < 0)
        last = grouped->rowCount() - 1;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int currentRow = currentIndex().row();
    for (int row = first; row <= last; ++row) {
        if (!grouped->isGroupRow(row) || isRowHidden(row))
            continue;
        // The band spans from the caption span's left edge to its right edge at this row's height.
        // The cursor row is drawn selected, so the cursor shows on a group row too.
        QStyleOptionViewItem band = option;
        band.rect = QRect(left, rowViewportPosition(row), right - left, QTableView::rowHeight(row));
        if (row == currentRow)
            band.state |= QStyle::State_Selected;
        m_delegate->paintGroup(&painter, band, grouped->index(row, captionColumn));
    }
}

std::pair<int, int> GridTableView::groupCaptionSpan(int captionColumn) const
{
    // Both views measure in the top grid's coordinates, so the overlay draws its part of a band at
    // the same x as the grid does.
    const GridTableView *grid = m_owner ? m_owner : this;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    int left = grid->columnViewportPosition(captionColumn);
    // A frozen caption column stays in place whatever the sideways scrolling.
    if (grid->m_frozen && grid->m_frozen->isVisible() && captionColumn < grid->m_frozenCount) {
        left = 0;
        for (int c = 0; c < captionColumn; ++c)
            if (!grid->isColumnHidden(c))
                left += grid->columnWidth(c);
    }
    // Find the last shown column, stopping at column 0 even if it is hidden.
    int last = columns - 1;
    while (last > 0 && grid->isColumnHidden(last))
        --last;
    // The right end is the last shown column's right edge, clipped to the viewport. The returned
    // right is never less than left, so the band width is never negative.
    int right = last >= 0 ? grid->columnViewportPosition(last) + grid->columnWidth(last) : left;
    right = qMin(right, grid->viewport()->width());
    return {left, qMax(left, right)};
}

int GridTableView::frozenWidth() const
{
    if (!m_frozen || m_frozenCount == 0)
        return 0;
    int width = 0;
    // Example: three frozen columns of 80 px, hidden, and 60 px give 140 px.
    const int columns = model() ? qMin(m_frozenCount, model()->columnCount()) : 0;
    for (int c = 0; c < columns; ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void GridTableView::updateFrozenGeometry()
{
    if (!m_frozen || m_frozenCount == 0)
        return;
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // The overlay sits right of the row indicator and inside the frame. It is 2 px wider than its
    // columns for the right border and as tall as the viewport plus the header, so its header
    // lines up with the grid's.
    m_frozen->setGeometry(verticalHeader()->isVisible() ? verticalHeader()->width() + frameWidth() : frameWidth(),
                          frameWidth(), frozenWidth() + 2, viewport()->height() + headerHeight);
    m_frozen->horizontalHeader()->setVisible(headerHeight > 0);
    if (headerHeight > 0)
        m_frozen->horizontalHeader()->setFixedHeight(headerHeight);
    // Resizing can clamp either scroll bar, so the overlay is set to the grid's position again.
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void GridTableView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
    // The signal follows the overlay's placement, so listeners see final geometry.
    emit geometriesUpdated();
}

void GridTableView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
    if (m_frozen) {
        // Editing permission itself is checked on the top grid in edit(); the overlay's triggers
        // are only kept in step.
        m_frozen->m_readOnly = readOnly;
        m_frozen->setEditTriggers(editTriggers());
    }
}

void GridTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The overlay's vertical position follows the grid's scroll bar; it never scrolls on its own.
    if (m_owner) {
        // The overlay scrolls only with its grid.
        return;
    }
    if (!m_frozen || m_frozenCount == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    if (index.column() < m_frozenCount) {
        // A frozen cell is always in view sideways: scroll up or down only.
        const int x = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(x);
        return;
    }
    QTableView::scrollTo(index, hint);
    const QRect rect = visualRect(index);
    // Example: frozen width 150 and a cell whose left edge lands at x 100 give 50 hidden pixels,
    // so the view scrolls 50 px back to uncover it.
    const int hidden = frozenWidth() - rect.left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void GridTableView::commitOpenEditor()
{
    // m_frozen may be null and is skipped.
    for (GridTableView *view : {this, m_frozen}) {
        if (!view || view->state() != EditingState)
            continue;
        // Editors live on the viewport; commitData ignores a child that is not one.
        const QList<QWidget *> children = view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *editor : children) {
            // Only a shown child of the viewport is treated as the open editor.
            if (!editor->isVisible())
                continue;
            view->commitData(editor);
            view->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// The overlay asks its owner, so one flag governs both views.
bool GridTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    GridTableView *top = m_owner ? m_owner : this;
    if (top->m_readOnly)
        return false;
    // A frozen cell is edited in the overlay: the grid's own copy of it lies underneath.
    if (!m_owner && m_frozen && m_frozen->isVisible() && index.isValid() && index.column() < m_frozenCount)
        return m_frozen->edit(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

bool GridTableView::onExpandMark(const QModelIndex &index, const QPoint &pos) const
{
    GroupedRowsModel *grouped = groupedModel();
    if (!grouped || !grouped->isGroupRow(index.row()) || index.column() != grouped->captionColumn())
        return false;
    const QRect rect = visualRect(index);
    // Hit zone of the expand mark: cell left + 4 + level × indent, from 2 px before it to
    // markWidth after. For example, level 2 with indent 12 puts the zone at 26 px to 28 +
    // markWidth px from the cell's left edge.
    const int left = rect.left() + 4 + index.data(GridRole::GroupLevel).toInt() * GridDelegate::groupIndent();
    return pos.x() >= left - 2 && pos.x() <= left + GridDelegate::markWidth();
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    GroupedRowsModel *grouped = groupedModel();
    const QModelIndex current = currentIndex();
    // Grid keys apply only outside editing, with a grouped model and a cursor.
    if (state() != EditingState && grouped && current.isValid()) {
        const bool group = grouped->isGroupRow(current.row());
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            if (group) {
                grouped->toggleExpanded(current.row());
            } else {
                // Posting the row comes first; the current index is then read again, and
                // activation is emitted only if it is still valid.
                grouped->submit();
                const QModelIndex now = currentIndex();
                if (now.isValid())
                    emit entryActivated(now);
            }
            event->accept();
            return;
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            if (group) {
                // Plus expands and Minus collapses a group row. On an entry row these keys fall
                // through to the default handling.
                grouped->setExpanded(current.row(), event->key() == Qt::Key_Plus);
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Ctrl+Delete is always consumed outside editing, but it asks for deletion only on a writable
    // grid with the cursor on an entry row.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && state() != EditingState) {
        if (!m_readOnly && grouped && grouped->entryAt(current.row()) >= 0)
            emit deleteRequested();
        event->accept();
        return;
    }
    // A digit typed into a read-only grid is swallowed and reported instead of being handled as a
    // key.
    if (m_readOnly && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        emit readOnlyTyping();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::mousePressEvent(QMouseEvent *event)
{
    GridTableView *top = m_owner ? m_owner : this;
    // The overlay takes no focus, so a click in it focuses the owning grid.
    if (m_owner)
        top->setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before the expand-mark test so that a click on the mark never opens an editor on
    // release.
    m_pressedEditable = false;
    if (event->button() == Qt::LeftButton && onExpandMark(index, event->position().toPoint())) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        groupedModel()->toggleExpanded(index.row());
        event->accept();
        return;
    }
    m_pressedEditable = index.isValid();
    QTableView::mousePressEvent(event);
}

void GridTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    GridTableView *top = m_owner ? m_owner : this;
    // An editor opens only for a left-button press and release on the current cell of a writable
    // grid that is not already editing.
    if (!m_pressedEditable || event->button() != Qt::LeftButton || !index.isValid() || index != currentIndex()
        || top->m_readOnly || state() == EditingState)
        return;
    m_pressedEditable = false;
    // A click starts editing at once, the whole text selected.
    const QVariant editor = index.data(GridRole::Editor);
    // Cells whose GridRole::Editor is Button get no editor. AllEditTriggers lets the base edit
    // accept this call whatever triggers are set.
    if ((index.flags() & Qt::ItemIsEditable) && !(editor.isValid() && GridEditor(editor.toInt()) == GridEditor::Button))
        QTableView::edit(index, AllEditTriggers, event);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    GroupedRowsModel *grouped = groupedModel();
    // A double-click on a group row toggles it instead of editing.
    if (grouped && index.isValid() && grouped->isGroupRow(index.row())) {
        grouped->toggleExpanded(index.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // The base handling runs first, then an entry row is reported from the top grid.
    if (index.isValid() && grouped && grouped->entryAt(index.row()) >= 0) {
        GridTableView *top = m_owner ? m_owner : this;
        emit top->entryActivated(index);
    }
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The overlay shares the selection model, but its viewport is repainted here so its cells and
    // group bands show the new cursor.
    if (m_frozen)
        m_frozen->viewport()->update();
}
