/*
 * Table model for a waste grid. It maps columns to kinds and serves cell text, alignment, colours,
 * editors and flags. Typed values are buffered as one pending entry until submit() posts them.
 * Columns 0–2 are name, code and class; annual tables add a button column at 3, and graph columns
 * follow. setEntryData writes into the table in memory and records the pending entry, its group
 * key before the first edit and the kinds typed. submit calls the subclass's postEntry, restores
 * the pending state when it throws DbError, and otherwise sends posted() and regroups later if the
 * row's group key changed.
 */
#include "WasteGridModel.h"

#include "DbError.h"
#include "Messenger.h"
#include "NumberText.h"
#include "WasteRules.h"
#include "WasteTableData.h"

#include <QColor>
#include <QTimer>

namespace {

QColor colour(unsigned rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

} // namespace

WasteGridModel::WasteGridModel(WasteTableData &table, Messenger &messenger, QObject *parent)
    : GroupedRowsModel(parent), m_table(table), m_messenger(messenger)
{
}

bool WasteGridModel::hasButtonColumn() const
{
    return m_table.table() == WasteTable::Annual;
}

int WasteGridModel::columnCount(const QModelIndex &parent) const
{
    // For example, an annual grid has 3 + 1 + WasteGraph::Count columns, and a quarterly grid has
    // one fewer.
    return parent.isValid() ? 0 : 3 + (hasButtonColumn() ? 1 : 0) + WasteGraph::Count;
}

int WasteGridModel::columnKind(int column) const
{
    switch (column) {
    case 0:
        return Name;
    case 1:
        return Fkko;
    case 2:
        return DangerClass;
    default:
        break;
    }
    // Annual: column 3 is the button and column 4 is graph 1 (kind = column - 3). Quarterly:
    // column 3 is already graph 1 (kind = column - 2).
    if (hasButtonColumn())
        return column == 3 ? int(Button) : column - 3;
    return column - 2;
}

int WasteGridModel::columnOf(int kind) const
{
    switch (kind) {
    case Name:
        return 0;
    case Fkko:
        return 1;
    case DangerClass:
        return 2;
    case Button:
        return hasButtonColumn() ? 3 : -1;
    default:
        // Inverse of columnKind: graph 2 is column 5 in an annual grid and column 4 in a quarterly
        // one.
        return kind + (hasButtonColumn() ? 3 : 2);
    }
}

QVariant WasteGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return GroupedRowsModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole)
        return {};
    switch (columnKind(section)) {
    case Name:
        return QStringLiteral("Наименование видов отходов, сгруппированных по классам опасности для окружающей природной среды | Б");
    case Fkko:
        return QStringLiteral("Код отхода по федеральному классификационному каталогу|В");
    case DangerClass:
        return QStringLiteral("Принадлежность к группе опасных свойств отходов из паспорта опасного отхода (№ группы)|Г");
    case Button:
        return QStringLiteral("Перенос веществ");
    default:
        return WasteGraph::caption(columnKind(section), m_table.table());
    }
}

void WasteGridModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Every cell is reported as changed, because read-only changes the flags and editors of all of
    // them.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void WasteGridModel::reload()
{
    // A pending index refers to the old rows, so it is dropped before the rebuild.
    m_pending = -1;
    m_pendingKinds.clear();
    relayout(true);
}

void WasteGridModel::rowChanged(int entry)
{
    // An entry past the rows already laid out, or any change while grouping is on, can move rows,
    // so it needs a full rebuild. Otherwise one row is repainted.
    if (entry >= entryRowCount() || isGroupingEnabled())
        relayout();
    else
        entryChanged(entry);
}

int WasteGridModel::entryForRow(int row) const
{
    const int entry = entryAt(row);
    // Negative entries are group rows; a collapsed group has no entry of its own.
    if (entry >= 0 || !isExpanded(row))
        return entry;
    // An open group stands for the row right below it when that is an entry of its own.
    return entryAt(row + 1);
}

int WasteGridModel::entryCount() const
{
    return m_table.rowCount();
}

QString WasteGridModel::cellText(const WasteRow &row, int graph) const
{
    return m_table.table() == WasteTable::Annual ? NumberText::annualCellText(row.graph(graph))
                                                 : NumberText::quarterlyCellText(row.graph(graph));
}

QVariant WasteGridModel::entryData(int entry, int column, int role) const
{
    if (entry < 0 || entry >= m_table.rowCount())
        return {};
    const WasteRow &row = m_table.row(entry);
    const int kind = columnKind(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (kind) {
        case Name:
            return row.name;
        case Fkko:
            return row.fkko;
        case DangerClass:
            return row.dangerClass ? QVariant(QString::number(*row.dangerClass)) : QVariant(QString());
        case Button:
            return {};
        default:
            // When an editor opens on a graph that has a value, it gets the general number text
            // rather than the cell's display format.
            if (role == Qt::EditRole && row.graph(kind))
                return NumberText::generalText(*row.graph(kind));
            return cellText(row, kind);
        }
    case Qt::TextAlignmentRole:
        // Graphs are right-aligned. The button (kind 0) and name fall through to left alignment.
        if (kind >= 1)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (kind == DangerClass)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case GridRole::CurrentRowBackground: {
        const bool current = role == GridRole::CurrentRowBackground;
        const auto rgb = WasteRules::cellBackground(row, kind == Button ? 0 : kind, isTinted(), current, false, current);
        return rgb ? QVariant(colour(*rgb)) : QVariant();
    }
    case GridRole::Editor:
        if (kind == DangerClass)
            return int(GridEditor::PickList);
        if (kind == Button)
            return int(GridEditor::Button);
        return int(GridEditor::Text);
    case GridRole::PickList: {
        // The class pick list offers exactly the numbers WasteRules accepts, which setEntryData
        // checks again.
        QStringList choices;
        for (int c : WasteRules::dangerClassChoices())
            choices << QString::number(c);
        return choices;
    }
    default:
        return {};
    }
}

Qt::ItemFlags WasteGridModel::entryFlags(int entry, int column) const
{
    const int kind = columnKind(column);
    // Every cell stays selectable, so the cursor can move through a read-only grid.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    // The transfer button does nothing while the grid is read only.
    if (kind != Button || !m_readOnly)
        flags |= Qt::ItemIsEnabled;
    if (m_readOnly || entry < 0 || entry >= m_table.rowCount())
        return flags;
    const WasteRow &row = m_table.row(entry);
    // Graphs are editable only where WasteGraph says they can be typed for this table kind. The
    // class column is editable only where the rules allow it for this row.
    if (kind >= 1 && WasteGraph::isTypable(kind, m_table.table()))
        flags |= Qt::ItemIsEditable;
    if (kind == DangerClass && WasteRules::updateDangerClassEditing(WasteColumn::DangerClass, row))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool WasteGridModel::setEntryData(int entry, int column, const QVariant &value)
{
    if (m_readOnly)
        return false;
    const int kind = columnKind(column);
    // A row that could not be written stays the one being edited.
    if (m_pending >= 0 && m_pending != entry && !submit())
        return false;
    // The group key is taken before the first edit and kept across later edits of the same row, so
    // submit compares against where the row started.
    const QString before = m_pending == entry ? m_pendingGroupKey : groupKeyOf(entry);
    bool changed = false;
    if (kind >= 1) {
        changed = m_table.enterText(entry, kind, value.toString());
    } else if (kind == DangerClass) {
        bool ok = false;
        // Class text must parse as an integer in the allowed choices. For example, "7" (if not
        // offered) or "abc" leaves changed false.
        const int cls = value.toString().toInt(&ok);
        if (ok && WasteRules::dangerClassChoices().contains(cls)) {
            m_table.setDangerClass(entry, cls);
            changed = true;
        }
    }
    if (changed) {
        // Kinds are collected for one pending entry only; each kind is listed once.
        if (m_pending != entry)
            m_pendingKinds.clear();
        m_pending = entry;
        m_pendingGroupKey = before;
        if (!m_pendingKinds.contains(kind))
            m_pendingKinds.append(kind);
    }
    // A refused text shows the value the cell kept.
    entryChanged(entry);
    return changed;
}

bool WasteGridModel::submit()
{
    if (m_pending < 0)
        return true;
    const int entry = m_pending;
    const QString groupBefore = m_pendingGroupKey;
    // The pending mark is cleared before posting and set back only if the post throws DbError.
    m_pending = -1;
    try {
        postEntry(entry);
    } catch (const DbError &e) {
        m_pending = entry;
        // On failure the typed kinds are kept, so unposted values can still be listed.
        m_messenger.error(e.message());
        entryChanged(entry);
        return false;
    }
    m_pendingKinds.clear();
    entryChanged(entry);
    emit posted(entry);
    // Only a change of group key needs a regroup; that regroup is queued through scheduleRelayout
    // rather than done now.
    if (isGroupingEnabled() && groupKeyOf(entry) != groupBefore)
        scheduleRelayout();
    return true;
}

void WasteGridModel::revert()
{
    // The row in memory keeps what was typed until it is posted; nothing to undo here.
}

void WasteGridModel::scheduleRelayout()
{
    // Regrouping resets the model; not inside the view's own current-change handling.
    if (m_relayoutQueued)
        return;
    m_relayoutQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutQueued = false;
        relayout();
    });
}

QList<QStringList> WasteGridModel::footerTexts() const
{
    QList<QStringList> rows;
    const WasteFooters &footers = m_table.footers();
    for (int r = 0; r < WasteFooters::RowCount; ++r) {
        QStringList texts;
        for (int c = 0; c < columnCount(); ++c) {
            const int kind = columnKind(c);
            if (kind == Name)
                texts << WasteFooters::label(r);
            else if (kind >= 1)
                texts << (m_table.table() == WasteTable::Annual ? NumberText::annualFooterText(footers.sum(r, kind))
                                                                : NumberText::quarterlyCellText(footers.sum(r, kind).value_or(0.0)));
            else
                texts << QString();
        }
        rows << texts;
    }
    return rows;
}
