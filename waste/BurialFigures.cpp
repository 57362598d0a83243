/*
 * Reads the three burial figures of a year from the Years table and writes them back through
 * YearOps.
 */
#include "BurialFigures.h"

#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

BurialFigures BurialFigures::load(TDM &dm, int yearId)
{
    BurialFigures figures;
    QSqlQuery q = Sql::exec(dm.working(),
                            QStringLiteral("select NumberOfBurialObjects, NumberOfBurialObjectsNotStd, AreaOfBurialObjets "
                                           "from Years where \"_ID_YEAR\" = ?"),
                            {yearId});
    // When no Years row has this id, all three fields stay null variants, which means empty
    // fields.
    if (q.next()) {
        figures.count = q.value(0);
        figures.notStandard = q.value(1);
        figures.area = q.value(2);
    }
    return figures;
}

void BurialFigures::save(TDM &dm, int yearId) const
{
    YearOps::setBurialFigures(dm, yearId, count, notStandard, area);
}
