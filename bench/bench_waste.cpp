// Timing of the waste tables on a year with 20,000 annual rows over 10 objects and 10,000 quarterly rows in one
// quarter. Run by hand: bench_waste [runs]. Prints medians in milliseconds.
#include "AnnualTable.h"
#include "DatabaseCreator.h"
#include "OrganizationOps.h"
#include "QuarterlyTable.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteStore.h"
#include "YearOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Returns the upper middle of a sorted copy. Every caller passes at least one value, because runs
// is at least 1.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Wall time of one call in milliseconds, read from the timer's nanoseconds.
double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process (the embedded engine's threads included): steadier than wall time on a
// machine that others share.
double processorMs()
{
    // CLOCK_PROCESS_CPUTIME_ID counts processor time across all the process's threads. Seconds and
    // nanoseconds are both converted to milliseconds.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void report(const char *what, const QList<double> &runs)
{
    // Prints a left-aligned 62-character label, then the median, minimum and maximum of the same
    // runs, and how many runs there were.
    std::printf("%-62s median %8.1f ms  (min %.1f, max %.1f, %lld runs)\n", what, median(runs),
                *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()),
                static_cast<long long>(runs.size()));
}

WasteRow makeRow(int i)
{
    WasteRow r;
    // The FKKO text is 40000000000 + 10i + i % 6, eleven digits: i = 7 gives 40000000071.
    r.fkko = QStringLiteral("%1").arg(40000000000LL + i * 10 + (i % 6));
    r.name = QStringLiteral("Отход номер %1, образованный при производственной деятельности").arg(i);
    // The danger class cycles from 0 to 5.
    r.dangerClass = i % 6;
    for (int g : WasteGraph::entered())
        r.setGraph(g, ((i * 37 + g * 11) % 1000) * 0.001 * g);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Defaults to 7 runs. atoi gives 0 for text that is not a number, and max raises that to 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    // Points FIREBIRD_LOCK at a path inside the temporary folder before any database is opened, so
    // the engine's lock files stay in the throwaway folder.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(QDir(dir.path()).absoluteFilePath(QStringLiteral("lock"))));
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(created.error));
        return 1;
    }
    TDM dm(dir.path());
    dm.openWorking();
    dm.openService();
    ScriptedMessenger messenger(true);
    const QSqlDatabase db = dm.working();
    const int orgId = OrganizationOps::add(dm, messenger, QStringLiteral("ООО Полигон"));
    const int yearId = *YearOps::add(dm, messenger, orgId, QStringLiteral("2022"), false);
    // Removes the objects the new year was given, so the ten added below are its only objects.
    Sql::exec(db, QStringLiteral("delete from OBJECTS where ID_YEAR = ?"), {yearId});
    QList<int> objects;
    for (int o = 0; o < 10; ++o) {
        // Each id is taken from the generator and inserted explicitly, so it can be kept for
        // assigning rows to the object.
        const int id = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECT"));
        Sql::exec(db, QStringLiteral("insert into OBJECTS (\"_ID_OBJECT\", ID_YEAR, NAME) values (?, ?, ?)"),
                  {id, yearId, QStringLiteral("Площадка %1").arg(o + 1)});
        objects.append(id);
    }
    QList<int> objectsNv;
    for (int o = 0; o < 10; ++o) {
        const int id = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECTNV"));
        Sql::exec(db, QStringLiteral("insert into OBJECTSNV (\"_ID_OBJECTNV\", ID_YEAR, QUARTER, NAMENV) values (?, ?, 1, ?)"),
                  {id, yearId, QStringLiteral("Объект НВ %1").arg(o + 1)});
        objectsNv.append(id);
    }

    std::printf("filling: 20000 annual rows over 10 objects, 10000 quarterly rows in quarter 1\n");
    {
        Transaction t(db);
        // Annual row i belongs to object i % 10, giving 2,000 rows per object.
        for (int i = 0; i < 20000; ++i) {
            WasteRow r = makeRow(i);
            r.orgId = orgId;
            r.yearId = yearId;
            r.objectId = objects.at(i % 10);
            // As a statement (build, carry-over) leaves them: computed graphs not yet balanced.
            WasteStore::write(db, WasteTable::Annual, r);
        }
        for (int i = 0; i < 10000; ++i) {
            WasteRow r = makeRow(i);
            r.orgId = orgId;
            r.yearId = yearId;
            r.quarter = 1;
            r.objectNvId = objectsNv.at(i % 10);
            // Only quarterly rows are recalculated before writing. The annual rows keep their
            // unbalanced graphs for the first load to find.
            recalc(r, WasteTable::Quarterly);
            WasteStore::write(db, WasteTable::Quarterly, r);
        }
        t.commit();
    }

    AnnualTable table;
    AnnualTable::LoadResult first;
    // Object 0 loads the whole year, as the printed label says. This first load is timed on its
    // own because it writes rows back.
    const double firstMs = timeMs([&] { first = table.load(db, yearId, 0); });
    std::printf("first load of the whole organization (rows as a statement left them): %d rows, %d written back, %.1f ms\n",
                first.rows, first.rewritten, firstMs);

    {
        // Nulls GARBAGEONENDPERIOD in every row of the year, bringing back the
        // changed-by-a-statement state. The reads and the load after it are then timed in that
        // state.
        const double bulk = timeMs([&] { Sql::exec(db, QStringLiteral("update \"2TP\" set GARBAGEONENDPERIOD = null where ID_YEAR = ?"), {yearId}); });
        const double read = timeMs([&] { (void)WasteStore::annualRows(db, yearId, 0); });
        // Reads a second time to compare the cost of a repeated read after the mass update.
        const double read2 = timeMs([&] { (void)WasteStore::annualRows(db, yearId, 0); });
        std::printf("worst case, every row changed by a statement again:\n  reads after it: %.1f ms, %.1f ms\n", read, read2);
        AnnualTable::LoadResult again;
        const double ms = timeMs([&] { again = table.load(db, yearId, 0); });
        std::printf("  one statement nulling graph 15 of every row: %.1f ms; the load after it: %d written back, %.1f ms\n", bulk,
                    again.rewritten, ms);
    }
    QList<double> load, loadProcessor, grouped, post, postProcessor, sqlFooters, quarter;
    int rewritten = 0;
    for (int i = 0; i < runs; ++i) {
        const double before = processorMs();
        // Adds up the write-backs of all timed reloads; the total is printed further down.
        load.append(timeMs([&] { rewritten += table.load(db, yearId, 0).rewritten; }));
        // Processor time is measured around the same load as the wall time.
        loadProcessor.append(processorMs() - before);
        grouped.append(timeMs([&] { (void)table.groups(); }));
    }
    report("load whole organization (20000 rows), ready for display", load);
    report("  processor time of that load", loadProcessor);
    {
        QList<double> fetch, raw;
        for (int i = 0; i < runs; ++i) {
            fetch.append(timeMs([&] { (void)WasteStore::annualRows(db, yearId, 0); }));
            raw.append(timeMs([&] {
                // Steps through the rows without reading any column, so the query's own cost can
                // be set against the full row read.
                QSqlQuery q = Sql::exec(db, QStringLiteral("select * from \"2TP\" where ID_YEAR = ?"), {yearId});
                int n = 0;
                while (q.next())
                    ++n;
            }));
        }
        report("  of which reading the rows", fetch);
        report("  plain select * with no value read", raw);
        QList<double> ids, noname;
        for (int i = 0; i < runs; ++i) {
            ids.append(timeMs([&] {
                QSqlQuery q = Sql::exec(db, QStringLiteral("select \"_ID_2TP\" from \"2TP\" where ID_YEAR = ?"), {yearId});
                while (q.next()) {}
            }));
            noname.append(timeMs([&] {
                // Selects the same rows with the id, the code and the graph columns but without
                // NAME, to show what that long column adds.
                QSqlQuery q = Sql::exec(db, QStringLiteral("select \"_ID_2TP\", FKKO, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, GARBAGEFROMOTHERORGTOTAL, GARBAGEFROMOTHERORGIMPORT, GARBAGEUSING, GARBAGEINACTIVE, GARBAGETOOTHERORGTOTAL, GARBAGETOOTHERORGTOUSING, GARBAGETOOTHERORGTOINACTIVE, GARBAGETOOTHERORGTOSTORAGE, GARBAGETOOTHERORGTOBURIAL, GARBAGEONOWNOBJECTSTOTAL, GARBAGEONOWNOBJECTSTOSTORAGE, GARBAGEONOWNOBJECTSTOBURIAL, GARBAGEONENDPERIOD from \"2TP\" where ID_YEAR = ?"), {yearId});
                while (q.next()) {}
            }));
        }
        report("  select of the ids only", ids);
        report("  select of the graphs without the name (VARCHAR(1000))", noname);
    }
    std::printf("  rows written back by the reloads: %d\n", rewritten);
    report("grouping the whole organization by object and class", grouped);

    WasteSelection selection;
    selection.orgId = orgId;
    selection.yearId = yearId;
    selection.objectId = objects.first();
    AnnualTable objectTable;
    objectTable.load(db, yearId, selection.objectId);
    // Makes three times as many posts as runs, on rows (97i) mod rowCount. With 2,000 rows, i = 21
    // gives 2037 mod 2000 = 37.
    for (int i = 0; i < runs * 3; ++i) {
        const int row = (i * 97) % objectTable.rowCount();
        const double before = processorMs();
        post.append(timeMs([&] {
            // Types 'i,i mod 1000' into column 2, a comma decimal such as '1234,234' for i = 1234.
            objectTable.enterText(row, 2, QStringLiteral("%1,%2").arg(i).arg(i % 1000));
            objectTable.post(db, row, selection);
        }));
        postProcessor.append(processorMs() - before);
        // Times the footers of the whole year from one grouped query after each post, for
        // comparison with the post.
        sqlFooters.append(timeMs([&] { (void)WasteStore::annualFooters(db, yearId, 0); }));
    }
    report("type one quantity and post it, footers included (object view)", post);
    report("  processor time of that post", postProcessor);
    report("footers of the whole year by one grouped statement", sqlFooters);

    QuarterlyTable q;
    for (int i = 0; i < runs; ++i)
        quarter.append(timeMs([&] { q.load(db, yearId, 1); }));
    report("load quarter (10000 rows)", quarter);
    return 0;
}
