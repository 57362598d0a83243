/*
 * Times the annual build and the carry-over in this process against a working database created in
 * a temporary folder. The setup inserts one organization with years 2016 and 2017 and fills 40,000
 * quarterly rows for 2017 in one transaction. It then measures AnnualBuild::build without and with
 * splitting. Next it replaces every "2TP" row with 5,000 rows for 2017 and 6,000 for 2016, and
 * measures CarryOver::run. Each measurement prints the median wall time from medianMs and the
 * median processor time taken by getrusage around the same body.
 */
#include "BenchUtil.h"

#include "AnnualBuild.h"
#include "CarryOver.h"
#include "DatabaseCreator.h"
#include "RecordChooser.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "WasteRow.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <QTemporaryDir>

namespace {

// Answers every choice with index 0, so the carry-over always takes the first candidate and never
// waits for input.
class FirstChooser : public RecordChooser
{
public:
    std::optional<int> choose(const WasteRow &, const QList<WasteRow> &, const QSet<int> &) override { return 0; }
};

// Processor time of this process (the embedded engine runs in it), in ms: on a shared machine the wall clock also
// counts the time other processes hold the cores.
double cpuMs()
{
    // Adds user and system time: 1 s user plus 0.5 s system gives 1500 ms.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Median wall time and median processor time of `runs` runs.
void measure(const QString &what, int runs, const std::function<void()> &body)
{
    // Each processor time is collected inside the same closure that medianMs times, and the median
    // is taken at index size / 2, like the wall time.
    QList<double> cpu;
    const double wall = medianMs(runs, [&] {
        const double before = cpuMs();
        body();
        cpu << cpuMs() - before;
    });
    std::sort(cpu.begin(), cpu.end());
    QTextStream(stdout) << what << ": " << QString::number(wall, 'f', 2) << " ms wall, " << QString::number(cpu.at(cpu.size() / 2), 'f', 2)
                        << " ms processor\n";
}

QString code(int i)
{
    // Builds "4", then i padded to 9 digits, then 1 + i % 5; i = 7 gives "40000000073". The last
    // digit equals the DANGERCLASS given to the same i.
    return QStringLiteral("4%1").arg(i, 9, 10, QLatin1Char('0')) + QString::number(1 + i % 5);
}

} // namespace

// The annual build from 4 quarters x 10,000 rows over 20 objects of negative impact (split and not split, the
// reload's balancing included), and the carry-over over 5,000 rows of which 1,000 have two candidates.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));
    TDM dm(dir.path());
    dm.openWorking();
    const QSqlDatabase db = dm.working();

    const int org = Sql::scalar(db, QStringLiteral("insert into Organizations (NAME, SNAME) values ('Большая', 'Большая') returning \"_ID_ORG\"")).toInt();
    auto year = [&](int y) {
        return Sql::scalar(db, QStringLiteral("insert into Years (ID_ORG, \"YEAR\") values (?, ?) returning \"_ID_YEAR\""), {org, y}).toInt();
    };
    const int prev = year(2016);
    const int current = year(2017);
    {
        Transaction t(db);
        // RETURNING makes each run yield one row, which nv.next() fetches so that the object id
        // can be read.
        QSqlQuery nv = Sql::prepare(db, QStringLiteral("insert into OBJECTSNV (ID_YEAR, QUARTER, ID_NV, NAME, ADDRESS) values (?, ?, ?, ?, 'адрес') "
                                                       "returning \"_ID_OBJECTNV\""));
        QSqlQuery q = Sql::prepare(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, ID_OBJECTNV, NAME, FKKO, DANGERCLASS, "
                                                      "GARBAGEFORPERIOD, GARBAGEUSING, GARBAGETOOTHERORGTOUSING, GARBAGEONOWNOBJECTSTOBURIAL, "
                                                      "GARBAGEONENDPERIOD) values (?, ?, ?, ?, ?, ?, ?, ?, 0.125, 0.0625, 0.001, 0)"));
        // 500 wastes on each of 20 objects in every quarter.
        for (int quarter = 1; quarter <= 4; ++quarter)
            for (int o = 0; o < 20; ++o) {
                Sql::run(nv, {current, quarter, o + 1, QStringLiteral("Объект %1").arg(o)});
                nv.next();
                const int nvId = nv.value(0).toInt();
                for (int w = 0; w < 500; ++w)
                    Sql::run(q, {org, current, quarter, nvId, QStringLiteral("Отход %1").arg(w), code(w), 1 + w % 5, 1.0 + w / 1000.0});
            }
        t.commit();
    }

    ScriptedMessenger yes(true);
    int rows = 0;
    // The row count printed is the one from the last of the 5 builds.
    measure(QStringLiteral("build-annual, not split (500 annual rows), median of 5"), 5, [&] {
               rows = AnnualBuild::build(dm, yes, current, AnnualBuild::Split::No).rows;
           });
    QTextStream(stdout) << "  rows: " << rows << "\n";
    measure(QStringLiteral("build-annual, split (10,000 annual rows), median of 5"), 5, [&] {
               rows = AnnualBuild::build(dm, yes, current, AnnualBuild::Split::Yes).rows;
           });
    QTextStream(stdout) << "  rows: " << rows << "\n";

    // Carry-over: 5,000 rows this year; last year 4,000 of their codes once and 1,000 twice.
    {
        Transaction t(db);
        // Clears every "2TP" row, including those the builds wrote, so the carry-over sees only
        // the rows inserted below.
        Sql::exec(db, QStringLiteral("delete from \"2TP\""));
        QSqlQuery a = Sql::prepare(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEFORPERIOD, "
                                                      "GARBAGEONENDPERIOD) values (?, ?, 1, ?, ?, ?, ?, ?)"));
        for (int w = 0; w < 5000; ++w) {
            const QString name = QStringLiteral("Отход %1").arg(w);
            Sql::run(a, {org, current, name, code(w), 1 + w % 5, 1.0, 1.0});
            Sql::run(a, {org, prev, name, code(w), 1 + w % 5, 2.0, 2.0});
            // Every fifth waste gets a second 2016 row, so 1,000 of the 5,000 codes have two
            // candidates and 2016 has 6,000 rows in all.
            if (w % 5 == 0)
                Sql::run(a, {org, prev, name, code(w), 1 + w % 5, 3.0, 3.0});
        }
        t.commit();
    }
    FirstChooser first;
    CarryOver::Result result;
    measure(QStringLiteral("carry-over, 5,000 rows, 1,000 chosen, median of 5"), 5, [&] {
               // The filled and chosen counts printed are those of the last run.
               result = CarryOver::run(dm, yes, current, 0, first);
           });
    QTextStream(stdout) << "  filled: " << result.filled << ", chosen: " << result.chosen << "\n";
    return 0;
}
