/*
 * Times the reconciliation behind "Сверка" in this process on data built in a fresh temporary
 * database. 2017 gets 40,000 quarterly rows over 20 objects per quarter, and 2016 gets 20,000
 * annual rows with the same names and codes. The 2017 annual rows are produced by AnnualBuild with
 * splitting, and then some of them are changed so that differences appear. Only
 * Reconciliation::run is timed, on the same data `runs` times, and the median wall and processor
 * times are printed.
 */
#include "BenchUtil.h"

#include "AnnualBuild.h"
#include "DatabaseCreator.h"
#include "Reconciliation.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Processor time of this process (the embedded engine runs in it), in ms.
double cpuMs()
{
    // User plus system time of this process, in milliseconds.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

QString code(int i)
{
    // "4", then i padded to 9 digits, then 1 + i % 5; i = 12 gives "40000000123".
    return QStringLiteral("4%1").arg(i, 9, 10, QLatin1Char('0')) + QString::number(1 + i % 5);
}

} // namespace

// Both comparisons of "Сверка" on a year of 20,000 annual rows built from 4 x 10,000 quarterly rows over 20 objects
// of negative impact, against a previous year of 20,000 rows; 200 opening stocks and 100 annual graphs differ.
// Run by hand: bench_reconcile [runs]. Prints the median wall and processor time of one whole comparison.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The run count comes from the first argument and is 15 when none is given.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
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
    const QString name = QStringLiteral("Отход номер %1, образованный при производственной деятельности");
    {
        Transaction t(db);
        QSqlQuery nv = Sql::prepare(db, QStringLiteral("insert into OBJECTSNV (ID_YEAR, QUARTER, ID_NV, NAME, ADDRESS) values (?, ?, ?, ?, 'адрес') "
                                                       "returning \"_ID_OBJECTNV\""));
        // Eighty ids in insertion order; quarter q's 20 objects sit at indexes (q - 1) * 20 to (q
        // - 1) * 20 + 19.
        QList<int> nvs;
        for (int q = 1; q <= 4; ++q)
            for (int n = 0; n < 20; ++n) {
                Sql::run(nv, {current, q, n, QStringLiteral("Площадка %1").arg(n)});
                nv.next();
                nvs << nv.value(0).toInt();
            }
        QSqlQuery q = Sql::prepare(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, ID_OBJECTNV, NAME, FKKO, DANGERCLASS, "
                                                      "GARBAGEFORPERIOD, GARBAGEUSING, GARBAGETOOTHERORGTOUSING, GARBAGETOOTHERORGTOTAL, "
                                                      "GARBAGEONOWNOBJECTSTOBURIAL, GARBAGEONOWNOBJECTSTOTAL, GARBAGEONENDPERIOD) "
                                                      "values (?, ?, ?, ?, ?, ?, ?, ?, 0.125, 0.0625, 0.0625, 0.0014, 0.0014, 0)"));
        // Quarters 1 and 3 hold the first 10,000 wastes, 2 and 4 the others: 20,000 annual rows.
        for (int quarter = 1; quarter <= 4; ++quarter)
            for (int j = 0; j < 10000; ++j) {
                // Quarters 1 and 3 use k from 0 to 9999, and 2 and 4 use 10000 to 19999. Quarter 4
                // with j = 5 gives k = 10005 and object index 65. GARBAGEFORPERIOD runs from 0 to
                // 999 * 0.0013 = 1.2987.
                const int k = (quarter - 1) % 2 * 10000 + j;
                Sql::run(q, {org, current, quarter, nvs.at((quarter - 1) * 20 + j % 20), name.arg(k), code(k), 1 + k % 5,
                             (j % 1000) * 0.0013});
            }
        QSqlQuery a = Sql::prepare(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, "
                                                      "GARBAGEONENDPERIOD) values (?, ?, 0, ?, ?, ?, ?)"));
        // Only rows with k % 100 == 0, 200 of the 20,000, get a 2016 closing stock of 1.5; all the
        // others get 0.
        for (int k = 0; k < 20000; ++k)
            Sql::run(a, {org, prev, name.arg(k), code(k), 1 + k % 5, k % 100 == 0 ? 1.5 : 0.0});
        t.commit();
    }
    ScriptedMessenger yes(true);
    // The reconciliation needs the built annual rows, so any outcome other than Built stops the
    // benchmark.
    if (AnnualBuild::build(dm, yes, current, AnnualBuild::Split::Yes).outcome != AnnualBuild::Outcome::Built)
        qFatal("build failed");
    // Adds 1 to GARBAGEFORPERIOD on the 2017 rows whose _ID_2TP is a multiple of 200.
    Sql::exec(db, QStringLiteral("update \"2TP\" set GARBAGEFORPERIOD = GARBAGEFORPERIOD + 1 where ID_YEAR = ? and mod(\"_ID_2TP\", 200) = 0"),
              {current});
    const int annualRows = Sql::scalar(db, QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ?"), {current}).toInt();

    int differences = 0;
    QList<double> cpu;
    // Every run reconciles the same unchanged data; the count printed is the last run's.
    const double wall = medianMs(runs, [&] {
        const double before = cpuMs();
        differences = int(Reconciliation::run(dm, current).differences.size());
        cpu << cpuMs() - before;
    });
    std::sort(cpu.begin(), cpu.end());
    QTextStream(stdout) << "reconcile: " << annualRows << " annual rows, 40000 quarterly rows, 20000 rows last year, "
                        << differences << " differences, " << runs << " runs: median " << QString::number(wall, 'f', 1)
                        << " ms wall, " << QString::number(cpu.at(cpu.size() / 2), 'f', 1) << " ms processor\n";
    return 0;
}
