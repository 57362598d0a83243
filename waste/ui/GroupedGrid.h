#pragma once

#include <QWidget>

class FooterModel;
class GridTableView;
class GroupedRowsModel;

// A grid of grouped rows with a strip of footer rows below it: the strip keeps the grid's column widths, its
// frozen columns and its sideways scrolling, so each total stays under its column. A column whose total would not
// fit is widened for as long as it needs to be; it is never made narrower than the width the user chose.
class GroupedGrid : public QWidget
{
    Q_OBJECT
public:
    explicit GroupedGrid(QWidget *parent = nullptr);

    void setModels(GroupedRowsModel *model, FooterModel *footer);
    GroupedRowsModel *model() const { return m_model; }
    FooterModel *footerModel() const { return m_footerModel; }

    GridTableView *view() const { return m_view; }
    GridTableView *footerView() const { return m_footer; }

    // The widths the user chose (or the defaults); shown widths may be larger where a total needs room.
    void setColumnWidths(const QList<int> &widths);
    QList<int> userColumnWidths() const { return m_userWidths; }
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const;
    // 0 hides the strip.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setReadOnly(bool readOnly);

signals:
    // The user dragged a column border (or double-clicked it): userColumnWidths() holds the new widths.
    void userColumnWidthsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncFooter();
    // Shown width of each column: the user's, or more where a footer text would be cut.
    void fitFooterTexts();
    int footerTextWidth(int column) const;
    void watchHeader(QWidget *headerViewport);

    GroupedRowsModel *m_model = nullptr;
    FooterModel *m_footerModel = nullptr;
    GridTableView *m_view;
    GridTableView *m_footer;
    bool m_footerVisible = true;
    QList<int> m_userWidths;
    bool m_fitting = false;      // widths set by fitFooterTexts, not by the user
    bool m_userDragging = false; // a mouse button is down on a column caption
    bool m_userResized = false;  // ... and a column border moved meanwhile
    const QWidget *m_watchedOverlay = nullptr;
};
