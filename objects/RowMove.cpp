#include "RowMove.h"

#include "ObjectOps.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteStore.h"

namespace RowMove {

Outcome move(TDM &dm, int rowId, int objectId)
{
    const QSqlDatabase db = dm.working();
    std::optional<WasteRow> row = WasteStore::row(db, WasteTable::Annual, rowId);
    if (!row)
        return Outcome::NoRow;
    const std::optional<YearObject> object = ObjectOps::load(dm, objectId);
    if (!object)
        return Outcome::NoObject;
    // A row belongs to an object of its own year; another year's object would hide it from both years.
    if (object->yearId != row->yearId)
        return Outcome::OtherYear;
    row->objectId = objectId;
    WasteStore::postAnnual(db, *row, row->orgId, row->yearId);
    return Outcome::Moved;
}

} // namespace RowMove
