/*
 * Presents an OwnWasteList as a flat three-column grid whose edits go straight into the list's
 * entries but reach the post callback only on submit. setData records the edited row in m_pending;
 * editing another row, or calling submit, posts that row first. flags decides what may be edited,
 * and setData refuses anything flags does not allow, so the class column follows the list's
 * classEditable rule. refresh forgets the pending row when the list changed behind the model.
 */
#include "OwnWasteModel.h"

#include "GridRoles.h"
#include "OwnWasteList.h"
#include "WasteRules.h"

#include <QColor>

OwnWasteModel::OwnWasteModel(OwnWasteList &list, std::function<void(int)> post, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_post(std::move(post))
{
}

int OwnWasteModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: an index with a valid parent never has child rows.
    return parent.isValid() ? 0 : m_list.count();
}

int OwnWasteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant OwnWasteModel::data(const QModelIndex &index, int role) const
{
    // A view may still ask for a row the list no longer has, for example after a removal and
    // before refresh.
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    const OwnWaste &e = m_list.entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0:
            return e.fkko;
        case 1:
            return e.name;
        default:
            // Column 2 and any higher one: an unset class shows as empty text, a set one as its
            // number, e.g. 4 becomes "4".
            return e.dangerClass ? QVariant(QString::number(*e.dangerClass)) : QVariant(QString());
        }
    case Qt::BackgroundRole:
        return index.column() == 0 ? QVariant(QColor(0xFF, 0xFF, 0x80)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 2 ? QVariant::fromValue(Qt::AlignCenter) : QVariant();
    case GridRole::Editor:
        // The editor role tells the grid delegate which editor to open; only the class column gets
        // a pick list.
        return int(index.column() == 2 ? GridEditor::PickList : GridEditor::Text);
    // The choices are returned for every column, but only column 2 asks for a pick-list editor.
    case GridRole::PickList: {
        QStringList choices;
        for (int c : WasteRules::dangerClassChoices())
            choices << QString::number(c);
        return choices;
    }
    default:
        return {};
    }
}

QVariant OwnWasteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0:
        return QStringLiteral("Базовый код ФККО");
    case 1:
        return QStringLiteral("Наименование");
    default:
        return QStringLiteral("Класс опасности");
    }
}

Qt::ItemFlags OwnWasteModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0, the code, is never editable and the name always is; the class depends on the
    // list's rule and the change-not-zero switch.
    if (index.column() == 1 || (index.column() == 2 && m_list.classEditable(index.row(), m_enableChangeNotZero)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool OwnWasteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags here holds edits made in code to the same rule as edits made in the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Moving to another row posts the previous row first, so at most one entry has unposted edits.
    if (m_pending >= 0 && m_pending != index.row())
        submit();
    OwnWaste &e = m_list.editEntry(index.row());
    if (index.column() == 1) {
        e.name = value.toString();
    } else {
        bool ok = false;
        const int cls = value.toString().toInt(&ok);
        // Text that is not a number, or a class outside the allowed choices, is refused before the
        // entry is changed; m_pending keeps its old value.
        if (!ok || !WasteRules::dangerClassChoices().contains(cls))
            return false;
        e.dangerClass = cls;
    }
    m_pending = index.row();
    emit dataChanged(index, index);
    return true;
}

bool OwnWasteModel::submit()
{
    if (m_pending < 0)
        return true;
    const int entry = m_pending;
    // Cleared before posting, so a submit reached from inside the post callback returns at once
    // instead of posting the entry twice.
    m_pending = -1;
    // A row past the list's end is not posted.
    if (entry < m_list.count())
        m_post(entry);
    // The class rule follows the posted entry.
    emit dataChanged(index(entry, 0), index(entry, 2));
    return true;
}

void OwnWasteModel::refresh()
{
    beginResetModel();
    // The reset stops tracking unposted edits; they stay in the entry but no later submit posts
    // them.
    m_pending = -1;
    endResetModel();
}
