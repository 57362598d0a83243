#pragma once

#include <QWidget>

class FooterModel;
class GroupedGrid;
class WasteGridModel;
struct WasteUiContext;

// What both waste pages share: the grid with its footer strip, the cursor's row of the table and the display
// settings that shape the grid.
class WastePageBase : public QWidget
{
    Q_OBJECT
public:
    WastePageBase(const WasteUiContext &context, QWidget *parent = nullptr);

    GroupedGrid *grid() const { return m_grid; }
    FooterModel *footerModel() const { return m_footer; }
    // Row of the table at the cursor (an open group row stands for the row right below it), -1 when none.
    int currentEntry() const;
    // Moves the cursor to a row of the table.
    void selectEntry(int entry);

protected:
    // Sets up the grid over `model`: widths (the user's from `settingsSection` of settings.ini, else
    // `defaultWidths`), footer strip, handlers.
    void attach(WasteGridModel *model, const QList<int> &defaultWidths, const QString &settingsSection);
    // Footers, grouping and frozen columns from the applied settings (frozen: shown columns kept in place).
    void applyShape(int footerRows, bool grouping, int frozenShownColumns);
    // The footer strip shows the table's sums; recomputed first.
    void refreshFooters();
    // A command that needs an exception-free frame: failures of the database are shown, not thrown.
    bool guarded(const std::function<void()> &work);

    virtual void activateEntry(const QModelIndex &index) = 0;

    const WasteUiContext &m_context;
    GroupedGrid *m_grid;
    FooterModel *m_footer;
    WasteGridModel *m_model = nullptr;

private:
    QString m_settingsSection;
};
