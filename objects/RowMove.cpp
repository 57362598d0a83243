#include "RowMove.h"

#include "ObjectOps.h"
#include "Sql.h"
#include "TDM.h"
#include "AnnualRowAccess.h"

namespace RowMove {

Outcome move(TDM &dm, int rowId, int objectId)
{
    const QSqlDatabase db = dm.working();
    AnnualRowAccess access(db);
    std::optional<WasteRow> row = access.row(rowId);
    if (!row)
        return Outcome::NoRow;
    const std::optional<YearObject> object = ObjectOps::load(dm, objectId);
    if (!object)
        return Outcome::NoObject;
    // A row belongs to an object of its own year; another year's object would hide it from both years.
    if (object->yearId != row->yearId)
        return Outcome::OtherYear;
    row->objectId = objectId;
    access.post(*row, row->orgId, row->yearId);
    return Outcome::Moved;
}

} // namespace RowMove
