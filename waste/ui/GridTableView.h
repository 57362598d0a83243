#pragma once

#include <QTableView>

#include <utility>

class BandedHeaderView;
class GridDelegate;
class GroupedRowsModel;

// The table view of a waste grid: multi-level captions, record numbers in the row indicator, leading columns kept
// in place by an overlay view that shares the model and the selection, group rows that expand and collapse, and
// the keys and clicks of the grid (a click starts editing, leaving a column or pressing Enter posts the row).
class GridTableView : public QTableView
{
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Leading columns kept in place while the grid scrolls sideways; 0 for none.
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const { return m_frozenCount; }
    // The overlay showing the frozen columns (null while none are frozen).
    GridTableView *frozenView() const { return m_frozen; }

    // A read-only grid opens no editor; typing a digit reports readOnlyTyping().
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Writes the text of an open cell editor into the model and closes the editor (also the overlay's); the
    // ribbon's buttons take no focus, so a command would otherwise run without what was just typed.
    void commitOpenEditor();

    BandedHeaderView *bandedHeader() const { return m_header; }
    GridDelegate *gridDelegate() const { return m_delegate; }
    int rowHeight() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Where a group row's caption runs, in viewport x coordinates that the grid and its overlay share: from the
    // caption column's left edge to the right end of the row in view. The caption spans the row, not one cell.
    std::pair<int, int> groupCaptionSpan(int captionColumn) const;

signals:
    // Double-click, or Enter, on an entry row (after a pending edit was posted).
    void entryActivated(const QModelIndex &index);
    void buttonClicked(const QModelIndex &index);
    void readOnlyTyping();
    // Ctrl+Delete on an entry row: the grid's own deletion (the page asks first).
    void deleteRequested();
    // Headers and scroll bars were laid out anew.
    void geometriesUpdated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit GridTableView(GridTableView *owner);
    void setUp();
    GroupedRowsModel *groupedModel() const;
    bool onExpandMark(const QModelIndex &index, const QPoint &pos) const;
    void updateFrozenGeometry();
    void updateFrozenColumns();
    int frozenWidth() const;

    GridTableView *m_owner = nullptr; // the grid an overlay belongs to
    GridTableView *m_frozen = nullptr;
    BandedHeaderView *m_header = nullptr;
    GridDelegate *m_delegate = nullptr;
    int m_frozenCount = 0;
    bool m_readOnly = false;
    bool m_pressedEditable = false;
    int m_keptEntry = -1; // entry at the cursor while the model is reset (regrouping)
    int m_keptColumn = 0;
};
