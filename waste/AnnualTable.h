#pragma once

#include "WasteSelection.h"
#include "WasteTableData.h"

#include <QSqlDatabase>

class Messenger;

// The annual table "2TP" of a year, for one object or the whole organization.
class AnnualTable : public WasteTableData
{
public:
    AnnualTable() : WasteTableData(WasteTable::Annual) {}

    struct LoadResult
    {
        int rows = 0;
        int rewritten = 0; // rows whose graphs 7, 12 or 15 the load brought up to date
    };

    // show2tp: the rows of the year (objectId 0: all objects, read only), each balanced by recalc; only rows whose
    // computed graphs change are written back, in one transaction. Footers are recomputed.
    LoadResult load(const QSqlDatabase &db, int yearId, int objectId);
    // No year: an empty, closed table.
    void close();

    int yearId() const { return m_yearId; }
    int objectId() const { return m_objectId; }
    bool isWholeOrganization() const { return m_objectId == 0; }
    bool isReadOnly() const { return !m_open || m_objectId == 0; }

    // OBJECT_NAME of a row: its object's name in the year, empty when the object is unknown.
    QString objectName(const WasteRow &row) const { return m_objectNames.value(row.objectId); }

    // Grouping: by object name, then by class ("Класс опасности: 4 [12]"), groups in ascending order, rows in id
    // order.
    struct ObjectGroup
    {
        QString objectName;
        QList<Group> classes;
    };
    QList<ObjectGroup> groups() const;
    static QString classCaption(const std::optional<int> &dangerClass, int rowCount);

    // Posting a row: before-post rules (id, owner, rounding, balance), write, footers.
    void post(const QSqlDatabase &db, int index, const WasteSelection &selection);
    // Appends a row (not yet posted); returns its index.
    int append(const WasteRow &row);
    // Drops a row that was never posted (a cancelled insert).
    void cancelNew(int index);

    // Refusals of "Добавить отход" (year, objects, view), of replacing a row's waste kind (objects, view) and of
    // typing in the whole-organization view. Each shows its box and returns false.
    static bool checkAdd(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection);
    static bool checkReplace(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection);
    static bool checkTyping(Messenger &messenger, const WasteSelection &selection);

    enum class DeleteOutcome { Refused, NothingToDelete, Cancelled, Deleted };
    // "Удалить отход" on the row at `index`: guards, the question, then the row goes from the database at once.
    DeleteOutcome deleteRow(const QSqlDatabase &db, Messenger &messenger, const WasteSelection &selection, int index);

private:
    int m_yearId = -1;
    int m_objectId = 0;
    QHash<int, QString> m_objectNames;
};
