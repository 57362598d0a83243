#pragma once

#include <QWidget>

class FooterModel;
class GridTableView;
class GroupedRowsModel;

// A grid of grouped rows with a strip of footer rows below it: the strip keeps the grid's column widths, its
// frozen columns and its sideways scrolling, so each total stays under its column.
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

    void setColumnWidths(const QList<int> &widths);
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const;
    // 0 hides the strip.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setReadOnly(bool readOnly);

private:
    void syncFooter();

    GroupedRowsModel *m_model = nullptr;
    FooterModel *m_footerModel = nullptr;
    GridTableView *m_view;
    GridTableView *m_footer;
    bool m_footerVisible = true;
};
