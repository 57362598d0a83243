/*
 * Builds a fresh pair of databases in a temporary folder, adds one organization with one year, and
 * fills that year's waste table with 5,000 rows tied to one object of the year. It then times the
 * XML readiness check, both Excel readiness calls together, and two territory searches. Each
 * timing is the median of 20 runs from medianMs, printed by report. The readiness timings also
 * hand medianMs a callable that clears the messenger, so messages collected by one run are not
 * left for the next.
 */
#include "BenchUtil.h"

#include "ClassifierSearch.h"
#include "DatabaseCreator.h"
#include "OrganizationOps.h"
#include "ReadinessCheck.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// Readiness checks over a year of 5,000 waste rows, and the territory searches run on every keystroke.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));
    TDM dm(dir.path());
    dm.openWorking();
    dm.openService();
    ScriptedMessenger messenger(true);
    const int orgId = OrganizationOps::add(dm, messenger, QStringLiteral("ООО Бенчмарк"));
    const int yearId = *YearOps::add(dm, messenger, orgId, QStringLiteral("2016"), false);
    // Picks one object of the new year; the query has no order, so the engine chooses which. Every
    // inserted row and the readiness selection point at it.
    const int objectId = Sql::scalar(dm.working(), QStringLiteral("select first 1 \"_ID_OBJECT\" from OBJECTS where ID_YEAR = ?"), {yearId}).toInt();
    {
        const QSqlDatabase db = dm.working();
        // One transaction around all 5,000 inserts, committed once, so the filling does not pay
        // for a commit on each row.
        Transaction t(db);
        QSqlQuery insert = Sql::prepare(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, NAME, DANGERCLASS, GARBAGEFROMOTHERORGTOTAL, "
                                                           "GARBAGEFROMOTHERORGIMPORT, GARBAGEONENDPERIOD, ID_OBJECT) values (?, ?, ?, 4, ?, ?, ?, ?)"));
        // Row i gets NAME 'Отход i' and GARBAGEFROMOTHERORGTOTAL 2.0 + i, so the values run 2.0,
        // 3.0 … 5001.0. The import column stays 1.0, the end-of-period column stays 10.0, and
        // DANGERCLASS 4 is fixed in the SQL.
        for (int i = 0; i < 5000; ++i)
            Sql::run(insert, {orgId, yearId, QStringLiteral("Отход %1").arg(i), 2.0 + i, 1.0, 10.0, objectId});
        t.commit();
    }
    const ReadinessCheck::Selection selection{yearId, objectId};
    report(QStringLiteral("xml readiness, 5,000 rows, median of 20"),
           medianMs(20, [&] { ReadinessCheck::xml(dm, messenger, selection); }, [&] { messenger.clear(); }));
    // Both Excel calls are timed as one run: the preconditions, then the check itself.
    report(QStringLiteral("excel readiness (both parts), 5,000 rows, median of 20"), medianMs(20, [&] {
               ReadinessCheck::excelPreconditions(dm, messenger, selection);
               ReadinessCheck::excel(dm, messenger, selection);
           }, [&] { messenger.clear(); }));
    report(QStringLiteral("territory list, all rows, median of 20"), medianMs(20, [&] { ClassifierSearch::territories(dm); }));
    report(QStringLiteral("territory search by name, median of 20"), medianMs(20, [&] {
               ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Name, QStringLiteral("обл"));
           }));
    return 0;
}
