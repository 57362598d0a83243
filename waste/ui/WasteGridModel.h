#pragma once

#include "GroupedRowsModel.h"
#include "WasteFooters.h"
#include "WasteRow.h"

#include <QStringList>

#include <functional>

class Messenger;
class WasteTableData;

// Grid model over a loaded waste table: name, code, class, (annual: the transfer button,) graphs 1..15. Entry
// goes through the table's cell entry; the row is posted when the grid asks to submit (leaving the row or the
// column, Enter).
class WasteGridModel : public GroupedRowsModel
{
    Q_OBJECT
public:
    // What a column shows.
    enum ColumnKind { Name = -3, Fkko = -2, DangerClass = -1, Button = 0 }; // graphs are 1..15

    WasteGridModel(WasteTableData &table, Messenger &messenger, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int captionColumn() const override { return 0; }

    // Column kind of a column: a graph number 1..15 or one of ColumnKind.
    int columnKind(int column) const;
    int columnOf(int kind) const;
    bool hasButtonColumn() const;

    // Whole-grid read-only (the whole-organization view).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The table was (re)loaded or rows were added or removed: rebuild, groups expanded.
    void reload();
    // Rows were added, removed or regrouped: rebuild, collapsed groups stay collapsed.
    void refresh() { m_pending = -1; m_pendingKinds.clear(); relayout(); }
    // A row's data changed outside the grid (the picker filled it): repaint, regroup when needed.
    void rowChanged(int entry);
    // Entry of a row; an expanded group row stands for the entry right below it; otherwise -1.
    int entryForRow(int row) const;
    // The entry being edited and not yet posted, or -1.
    int pendingEntry() const { return m_pending; }
    // Column kinds typed into the pending entry since it was last posted.
    QList<int> pendingKinds() const { return m_pendingKinds; }

    // Texts of the six footer rows (label in the name column, sums under their graphs).
    QList<QStringList> footerTexts() const;

    WasteTableData &table() const { return m_table; }

    bool submit() override;
    void revert() override;

signals:
    // A row was posted: the footers changed.
    void posted(int entry);

protected:
    int entryCount() const override;
    QVariant entryData(int entry, int column, int role) const override;
    bool setEntryData(int entry, int column, const QVariant &value) override;
    Qt::ItemFlags entryFlags(int entry, int column) const override;

    // Writes the row through the table's post (before-post rules, write, footers). A failure leaves the entry
    // pending, so the typed values are neither lost nor taken as written.
    virtual void postEntry(int entry) = 0;
    // Key of the group an entry sits in (a change of it regroups the grid).
    virtual QString groupKeyOf(int entry) const = 0;
    // Whole-organization tint for every cell.
    virtual bool isTinted() const { return false; }

    QString cellText(const WasteRow &row, int graph) const;

    WasteTableData &m_table;
    Messenger &m_messenger;

private:
    void scheduleRelayout();

    bool m_readOnly = false;
    int m_pending = -1;
    QString m_pendingGroupKey;
    QList<int> m_pendingKinds;
    bool m_relayoutQueued = false;
};
