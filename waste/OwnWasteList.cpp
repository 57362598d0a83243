/*
 * Holds one organization's own wastes in memory, loaded from GARBAGE in id order, and writes every
 * change to the database at once. An entry is born in memory with id 0 through add. It then either
 * takes a base code through applyPick, which posts it, or is dropped by cancelPending. post
 * inserts while the id is 0 and updates afterwards, and remove deletes the stored row before
 * dropping the entry.
 */
#include "OwnWasteList.h"

#include "Messenger.h"
#include "Sql.h"
#include "WasteMessages.h"
#include "WasteRules.h"

void OwnWasteList::load(const QSqlDatabase &db, int orgId)
{
    m_orgId = orgId;
    // Cleared first, so a second load replaces the list instead of appending to it.
    m_entries.clear();
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select \"_ID_GARBAGE\", ID_ORG, FKKO, NAME, CLASS_DANGER from GARBAGE "
                                           "where ID_ORG = ? order by \"_ID_GARBAGE\""),
                            {orgId});
    while (q.next()) {
        OwnWaste e;
        e.id = q.value(0).toInt();
        e.orgId = q.value(1).toInt();
        // A NULL code stays a null QString, which post writes back as NULL rather than as an empty
        // text.
        e.fkko = q.value(2).isNull() ? QString() : q.value(2).toString();
        e.name = q.value(3).toString();
        if (!q.value(4).isNull())
            e.dangerClass = q.value(4).toInt();
        m_entries.append(e);
    }
}

int OwnWasteList::add(int index)
{
    // Any negative index appends; other indexes are clamped, so with 3 entries index 7 gives 3 and
    // index 1 gives 1.
    const int at = index < 0 ? int(m_entries.size()) : std::clamp(index, 0, int(m_entries.size()));
    m_entries.insert(at, OwnWaste{});
    return at;
}

bool OwnWasteList::applyPick(const QSqlDatabase &db, int index, const FkkoCatalogue::Entry &picked, bool copyName,
                             bool copyClass)
{
    // Works on a copy, so when the class cannot be taken from the code the entry keeps its old
    // code and name and nothing is posted.
    OwnWaste e = m_entries.at(index);
    e.fkko = picked.fkko;
    if (copyName)
        e.name = picked.name;
    if (copyClass) {
        const WasteRules::CodeClass c = WasteRules::classFromCode(picked.fkko);
        if (!c.ok)
            return false;
        e.dangerClass = c.dangerClass;
    }
    m_entries[index] = e;
    post(db, index);
    return true;
}

void OwnWasteList::cancelPending(int index)
{
    if (index >= 0 && index < m_entries.size() && m_entries.at(index).id == 0)
        m_entries.removeAt(index);
}

void OwnWasteList::post(const QSqlDatabase &db, int index)
{
    OwnWaste &e = m_entries[index];
    const bool fresh = e.id == 0;
    // Only a new entry draws an id, and it does so before the insert that needs it.
    if (fresh)
        e.id = Sql::nextId(db, QStringLiteral("GEN_ID_GARBAGE"));
    if (e.orgId == 0)
        e.orgId = m_orgId;
    if (!e.dangerClass)
        e.dangerClass = 0;
    const QVariant code = e.fkko.isNull() ? Sql::nullText() : QVariant(e.fkko);
    if (fresh)
        Sql::exec(db, QStringLiteral("insert into GARBAGE (\"_ID_GARBAGE\", ID_ORG, FKKO, NAME, CLASS_DANGER) values (?, ?, ?, ?, ?)"),
                  {e.id, e.orgId, code, e.name, *e.dangerClass});
    else
        Sql::exec(db, QStringLiteral("update GARBAGE set ID_ORG = ?, FKKO = ?, NAME = ?, CLASS_DANGER = ? where \"_ID_GARBAGE\" = ?"),
                  {e.orgId, code, e.name, *e.dangerClass, e.id});
}

bool OwnWasteList::remove(const QSqlDatabase &db, Messenger &messenger, int index, WasteTable picker)
{
    if (m_entries.isEmpty() || index < 0 || index >= m_entries.size())
        return false;
    const Messenger::Icon icon = picker == WasteTable::Annual ? Messenger::Icon::Warning : Messenger::Icon::Information;
    if (!messenger.ask(WasteMessages::deleteOwnEntry(), Messenger::titleMessage(), icon, Messenger::Buttons::OkCancel))
        return false;
    // An entry with id 0 was never stored, so it is only dropped from the list.
    if (m_entries.at(index).id != 0)
        Sql::exec(db, QStringLiteral("delete from GARBAGE where \"_ID_GARBAGE\" = ?"), {m_entries.at(index).id});
    m_entries.removeAt(index);
    return true;
}

bool OwnWasteList::classEditable(int index, bool enableChangeNotZero) const
{
    return WasteRules::ownClassEditable(m_entries.at(index).fkko, enableChangeNotZero);
}

int OwnWasteList::firstWithoutBase() const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries.at(i).hasBase())
            return i;
    return -1;
}
