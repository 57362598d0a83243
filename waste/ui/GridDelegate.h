#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the rows of a grouped grid (group rows with their expand mark, per-cell backgrounds from the model, long
// texts elided with the whole text as tooltip, button cells) and edits cells in place: a line edit, or a drop-down
// for pick-list cells.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Width of the expand mark at the left of a group caption; a click there toggles the group.
    static int markWidth() { return 16; }
    static int groupIndent() { return 14; }
    // A group row's background and its part of the caption inside option.rect (a cell, or the whole row band).
    void paintGroup(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

signals:
    void buttonClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintButton(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QAbstractItemView *m_view;
};
