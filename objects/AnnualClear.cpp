/*
 * After the year guard and a confirmation, deletes the year's rows from the annual table "2TP" and
 * leaves its objects alone. It returns true only when the delete ran.
 */
#include "AnnualClear.h"

#include "Messenger.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteMessages.h"

namespace AnnualClear {

QString question()
{
    return QStringLiteral("Очистить таблицу за текущий отчетный период?");
}

bool clear(TDM &dm, Messenger &messenger, int yearId)
{
    if (yearId <= 0) {
        messenger.guard(WasteMessages::noYear());
        return false;
    }
    if (!messenger.confirm(question()))
        return false;
    Sql::exec(dm.working(), QStringLiteral("DELETE FROM \"2TP\" WHERE ID_Year=?"), {yearId});
    return true;
}

} // namespace AnnualClear
