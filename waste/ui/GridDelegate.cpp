/*
 * Paints and edits cells of grids whose models answer the GridRole roles: group rows as one bold
 * caption across the row with a branch mark, entry rows with model backgrounds and a current-row
 * shade, button cells as push buttons. The view is kept as m_view to read its focus and current
 * cell and, when it is a GridTableView, the span of a group caption. Editing uses a combo box for
 * pick-list cells and the standard editor otherwise, writing text back as EditRole; button cells
 * have no editor and emit buttonClicked on a left click.
 */
#include "GridDelegate.h"

#include "GridRoles.h"
#include "GridTableView.h"
#include "GroupedRowsModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

GridEditor editorOf(const QModelIndex &index)
{
    const QVariant v = index.data(GridRole::Editor);
    // A cell that gives no Editor role is edited as text.
    return v.isValid() ? GridEditor(v.toInt()) : GridEditor::Text;
}

bool isGroup(const QModelIndex &index)
{
    // A missing RowKind converts to 0, which is GridRowKind::Entry.
    return GridRowKind(index.data(GridRole::RowKind).toInt()) == GridRowKind::Group;
}

QModelIndex captionOf(const QModelIndex &index)
{
    const auto *grouped = qobject_cast<const GroupedRowsModel *>(index.model());
    // Models other than GroupedRowsModel keep the caption in column 0.
    return index.sibling(index.row(), grouped ? grouped->captionColumn() : 0);
}

// A caption too long even for the whole row keeps its count "[n]" at the end.
QString fitCaption(const QString &text, const QFontMetrics &metrics, int width)
{
    // E.g. "Отходы [12]" too wide: the part before " [" is elided into the width left after "
    // [12]", then " [12]" is appended.
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype count = text.lastIndexOf(QLatin1String(" ["));
    // count is the position of " ["; with none, or one at the very start, the text is elided
    // plainly.
    if (count <= 0 || !text.endsWith(u']'))
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString tail = text.mid(count);
    return metrics.elidedText(text.left(count), Qt::ElideRight, qMax(0, width - metrics.horizontalAdvance(tail))) + tail;
}

} // namespace

GridDelegate::GridDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view)
{
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isGroup(index)) {
        paintGroup(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The current row's shade applies to cells other than the focused one while the grid holds the focus.
    const QModelIndex current = m_view->currentIndex();
    // Focus in the view, its focus proxy or any child such as an open editor counts as the grid's
    // focus.
    const bool focused = m_view->hasFocus() || (m_view->focusProxy() && m_view->focusProxy()->hasFocus())
                         || (QApplication::focusWidget() && m_view->isAncestorOf(QApplication::focusWidget()));
    QVariant background = index.data(Qt::BackgroundRole);
    // Only the other cells of the current row take the shade; the current cell keeps its own
    // background.
    if (focused && current.row() == index.row() && current.column() != index.column()) {
        const QVariant shade = index.data(GridRole::CurrentRowBackground);
        if (shade.isValid())
            background = shade;
    }
    if (background.isValid()) {
        const QColor colour = background.value<QColor>();
        painter->fillRect(opt.rect, colour);
        // Set in opt too so the style's drawing uses the same colour.
        opt.backgroundBrush = colour;
        // A coloured cell keeps its colour when selected; the selection shows as a frame.
        if (opt.state & QStyle::State_Selected) {
            opt.state &= ~QStyle::State_Selected;
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Text));
        }
    }
    // Button cells get the background but no item text.
    if (editorOf(index) == GridEditor::Button) {
        paintButton(painter, opt, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // Tests the original option, since opt lost State_Selected above; a 2-pixel highlight frame
    // inset by one pixel.
    if (background.isValid() && (option.state & QStyle::State_Selected)) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRect(opt.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

void GridDelegate::paintGroup(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // Group rows ignore model backgrounds: lightened highlight when selected, else slightly
    // darkened alternate base, with a Mid line at the bottom.
    painter->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight).lighter(170)
                                            : option.palette.color(QPalette::AlternateBase).darker(104));
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // Every cell of the row draws its part of the one caption that runs across the row.
    const QModelIndex caption = captionOf(index);
    const QString text = caption.data(Qt::DisplayRole).toString();
    QRect row = option.rect;
    // In a GridTableView the caption rect runs across the caption's span; in other views it is
    // just this cell.
    if (const auto *grid = qobject_cast<const GridTableView *>(m_view)) {
        const auto [left, right] = grid->groupCaptionSpan(caption.column());
        row.setLeft(left);
        row.setRight(right - 1);
    }
    // Each cell paints only the part of the caption inside itself, through the clip set below.
    if (!text.isEmpty() && row.intersects(option.rect)) {
        painter->setClipRect(option.rect, Qt::IntersectClip);
        const int level = caption.data(GridRole::GroupLevel).toInt();
        // Indent is 4 pixels plus 14 per level, e.g. level 2 starts the mark 32 pixels in.
        QRect rect = row.adjusted(4 + level * groupIndent(), 0, -4, 0);
        const bool expanded = caption.data(GridRole::GroupExpanded).toBool();
        QStyleOption branch;
        // A 12-pixel branch mark centred vertically; the text starts markWidth (16) pixels after
        // the mark's left edge.
        branch.rect = QRect(rect.left(), rect.top() + (rect.height() - 12) / 2, 12, 12);
        branch.state = QStyle::State_Children | QStyle::State_Item | (expanded ? QStyle::State_Open : QStyle::State_None)
                       | QStyle::State_Enabled;
        branch.palette = option.palette;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter);
        rect.setLeft(rect.left() + markWidth());
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, fitCaption(text, QFontMetrics(font), rect.width()));
    }
    painter->restore();
}

void GridDelegate::paintButton(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(2, 2, -2, -2);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Raised;
    // Drawn disabled when the model clears ItemIsEnabled for the cell.
    if (index.flags() & Qt::ItemIsEnabled)
        button.state |= QStyle::State_Enabled;
    button.palette = option.palette;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (editorOf(index) == GridEditor::Button && !isGroup(index) && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the cell; returning true consumes it.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
            emit buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    switch (editorOf(index)) {
    case GridEditor::Button:
        // Button cells never open an editor.
        return nullptr;
    case GridEditor::PickList: {
        auto *box = new QComboBox(parent);
        box->addItems(index.data(GridRole::PickList).toStringList());
        box->setFrame(false);
        // A choice is taken at once, as a click on an item of the list.
        connect(box, &QComboBox::activated, this, [this, box] {
            // const_cast because createEditor is const and commitData is a non-const signal.
            emit const_cast<GridDelegate *>(this)->commitData(box);
        });
        return box;
    }
    case GridEditor::Text:
        break;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Frameless so the line edit fits the cell.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setFrame(false);
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const int at = box->findText(index.data(Qt::EditRole).toString());
        // A value not in the list (findText gives -1) shows the first choice.
        box->setCurrentIndex(qMax(0, at));
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        // Selected so typing replaces the whole value.
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The text of the choice, not its index, is stored.
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        // Only a text that does not fit gets its tooltip: the whole text.
        const QString text = (isGroup(index) ? captionOf(index) : index).data(Qt::DisplayRole).toString();
        QFont font = option.font;
        const QVariant fontData = index.data(Qt::FontRole);
        if (fontData.isValid())
            font = fontData.value<QFont>();
        // Room is the cell width less 8; for a group it is the caption span less 8, less the mark
        // and indent, e.g. span 300 at level 1 gives 300 - 8 - 16 - 14 = 262.
        int room = option.rect.width() - 8;
        if (isGroup(index)) {
            if (const auto *grid = qobject_cast<const GridTableView *>(m_view)) {
                const auto [left, right] = grid->groupCaptionSpan(captionOf(index).column());
                room = right - left - 8;
            }
            room -= markWidth() + groupIndent() * index.data(GridRole::GroupLevel).toInt();
        }
        if (!text.isEmpty() && QFontMetrics(font).horizontalAdvance(text) > room) {
            QToolTip::showText(event->globalPos(), text, view, option.rect);
            return true;
        }
        QToolTip::hideText();
        // Consumed even when the text fits, so the base handler never shows the model's own
        // tooltip.
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
