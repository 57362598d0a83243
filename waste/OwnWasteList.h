#pragma once

#include "FkkoCatalogue.h"
#include "WasteRow.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

class Messenger;

// An organization's own wastes that are not in the catalogue (table GARBAGE), each tied to a base catalogue code.
struct OwnWaste
{
    int id = 0; // 0 while not stored
    int orgId = 0;
    QString fkko; // base code; null or empty: none yet
    QString name;
    std::optional<int> dangerClass;

    bool hasBase() const { return !fkko.isEmpty(); }
    bool operator==(const OwnWaste &) const = default;
};

class OwnWasteList
{
public:
    void load(const QSqlDatabase &db, int orgId);
    int orgId() const { return m_orgId; }
    const QList<OwnWaste> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    const OwnWaste &entry(int index) const { return m_entries.at(index); }
    OwnWaste &editEntry(int index) { return m_entries[index]; }

    // Add: a new entry, not yet stored, inserted at `index` (clamped; -1 appends). Returns where it went; its base
    // code is then picked.
    int add(int index = -1);
    // The small picker's "Выбрать": the entry takes the code, and the catalogue name and the class from the code's
    // last character when asked; then it is posted. False when the code's last character is not a digit and the
    // class was to be copied (nothing is written).
    bool applyPick(const QSqlDatabase &db, int index, const FkkoCatalogue::Entry &picked, bool copyName, bool copyClass);
    // The small picker's "Закрыть": an entry never stored is dropped.
    void cancelPending(int index);
    // Save / Enter: id from GEN_ID_GARBAGE when missing, the organization and class 0 when empty, then written.
    void post(const QSqlDatabase &db, int index);
    // Delete: asks (warning icon in the annual picker, information icon in the quarterly one); on OK removed.
    bool remove(const QSqlDatabase &db, Messenger &messenger, int index, WasteTable picker);

    // Whether the class of an entry may be edited, with the setting EnableChangeNotZero.
    bool classEditable(int index, bool enableChangeNotZero) const;
    // First entry without a base code, or -1.
    int firstWithoutBase() const;

private:
    int m_orgId = 0;
    QList<OwnWaste> m_entries;
};
