#pragma once

#include <QHeaderView>

// A horizontal header that draws multi-level captions: the model's caption text holds the levels separated by
// "|", the last level sits in the bottom band, and adjacent sections sharing the leading levels are drawn as one
// cell spanning them. A section with fewer levels stretches its last-but-one level down to the bottom band.
class BandedHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit BandedHeaderView(QWidget *parent = nullptr);

    // Take band heights from another header (a frozen overlay shows the same bands as the grid it covers).
    void followBands(BandedHeaderView *leader);

    int bandCount() const;
    QList<int> bandHeights() const;
    // Levels of a section's caption, as shown (blanks around each level trimmed).
    QStringList levels(int logicalIndex) const;
    // Rectangle of the cell in `band` that covers the section, in viewport coordinates; empty if hidden.
    QRect cellRect(int logicalIndex, int band) const;

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

signals:
    void bandsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Cell
    {
        QString key;  // identifies the cell: equal keys in adjacent sections merge
        QString text;
    };
    Cell cell(int logicalIndex, int band) const;
    void invalidate();
    void computeBands() const;
    QList<int> runOf(int visual, int band) const; // visual indexes of the visible sections merged with `visual`

    BandedHeaderView *m_leader = nullptr;
    mutable bool m_dirty = true;
    mutable QList<QStringList> m_levels;
    mutable QList<int> m_heights;
};
