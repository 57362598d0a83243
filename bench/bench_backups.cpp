/*
 * Measures backup and restore of a large working database, and the time the automatic backup adds
 * to deletions. DatabaseCreator makes fresh databases in a temporary folder and fill loads them
 * through the program's own operations. A pristine copy of the data file is kept so that every
 * deletion run starts from identical data. Each timing is a median over the run count given as the
 * first argument (5 by default) and is printed by report.
 */
#include "BenchUtil.h"

#include "Backups.h"
#include "DatabaseCreator.h"
#include "EngineService.h"
#include "OrganizationOps.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

namespace {

// Divides by 1024 * 1024 and keeps one decimal, so 5242880 bytes gives "5.0 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

// One organization with 5 years holding 100,000 quarterly and 20,000 annual rows with most graphs filled, and a
// small organization with one year and a handful of rows (the deletion timed below).
void fill(TDM &dm)
{
    ScriptedMessenger messenger(true);
    const QSqlDatabase db = dm.working();
    const int big = OrganizationOps::add(dm, messenger, QStringLiteral("ООО «Большой завод»"));
    QList<int> years;
    // Adds years 2021 to 2025 and keeps their ids in order, so the rows below can spread over them
    // with i % 5.
    for (int y = 2021; y < 2026; ++y)
        years << *YearOps::add(dm, messenger, big, QString::number(y), true);
    const int small = OrganizationOps::add(dm, messenger, QStringLiteral("ООО «Малое»"));
    const int smallYear = *YearOps::add(dm, messenger, small, QStringLiteral("2025"), true);

    // Every insert below runs in this one transaction, which is committed at the end rather than
    // once per row.
    Transaction t(db);
    // The fixed seed gives every run the same quantities. t3 yields tonnes with three decimals,
    // from 0 to 250.000.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> tonnes(0, 250000);
    const auto t3 = [&] { return tonnes(random) / 1000.0; };
    QSqlQuery annual = Sql::prepare(db, QStringLiteral(
        "insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, "
        "GARBAGEFROMOTHERORGTOTAL, GARBAGEUSING, GARBAGETOOTHERORGTOUSING, GARBAGEONOWNOBJECTSTOSTORAGE) "
        "values (?, ?, 0, ?, '47110101521', ?, ?, ?, ?, ?, ?, ?)"));
    // Annual rows cycle over the five years and danger classes 1 to 5. For example, row 7 goes to
    // years.at(2) with class 3.
    for (int i = 0; i < 20000; ++i)
        Sql::run(annual, {big, years.at(i % 5), QStringLiteral("Лампы ртутные, утратившие потребительские свойства, партия %1").arg(i),
                          1 + i % 5, t3(), t3(), t3(), t3(), t3(), t3()});
    QSqlQuery nv = Sql::prepare(db, QStringLiteral("insert into OBJECTSNV (ID_YEAR, QUARTER, ID_NV, NAMENV) values (?, ?, ?, ?)"));
    // 200 rows of OBJECTSNV spread over the five years, with quarters cycling 1 to 4.
    for (int i = 0; i < 200; ++i)
        Sql::run(nv, {years.at(i % 5), 1 + i % 4, i, QStringLiteral("Котельная цеха № %1").arg(i)});
    QSqlQuery quarterly = Sql::prepare(db, QStringLiteral(
        "insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, NAME, FKKO, DANGERCLASS, GARBAGEFORPERIOD, GARBAGEUSING, "
        "GARBAGETOOTHERORGTOUSING) values (?, ?, ?, ?, '47110101521', ?, ?, ?, ?)"));
    // 100,000 quarterly rows, 20,000 per year, with the quarter taken from 1 + i % 4.
    for (int i = 0; i < 100000; ++i)
        Sql::run(quarterly, {big, years.at(i % 5), 1 + i % 4,
                             QStringLiteral("Обтирочный материал, загрязненный нефтепродуктами, партия %1").arg(i), 1 + i % 5,
                             t3(), t3(), t3()});
    // The small organization's 20 annual and 20 quarterly rows, all of class 4, in its one year
    // (quarterly rows in quarter 1).
    for (int i = 0; i < 20; ++i) {
        Sql::run(annual, {small, smallYear, QStringLiteral("Отход %1").arg(i), 4, t3(), t3(), t3(), t3(), t3(), t3()});
        Sql::run(quarterly, {small, smallYear, 1, QStringLiteral("Отход %1").arg(i), 4, t3(), t3(), t3()});
    }
    t.commit();
}

} // namespace

// Backup and restore of a large working database, and what the automatic backup adds to a deletion.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets the number of timed runs per measurement; without it, 5.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    QTemporaryDir dir;
    const QString folder = dir.path();
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(folder);
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));
    const QString data = QDir(folder).absoluteFilePath(ProgramFiles::dataFile());
    const QString pristine = data + QStringLiteral(".pristine");
    {
        // This TDM is closed before the data file is copied, so the pristine copy is taken while
        // no connection is open.
        TDM dm(folder);
        dm.openWorking();
        fill(dm);
        dm.close();
    }
    QFile::copy(data, pristine);
    QTextStream(stdout) << "working database: 100000 quarterly + 20000 annual rows, "
                        << megabytes(QFileInfo(data).size()) << "; service database "
                        << megabytes(QFileInfo(QDir(folder).absoluteFilePath(ProgramFiles::serviceFile())).size()) << "\n";

    // This second TDM holds both databases open for the rest of the run, as the program does.
    TDM dm(folder);
    ScriptedMessenger messenger(true);
    dm.openWorking();
    dm.openService();

    // Made while the program holds both databases, as the windows do.
    QString backup;
    report(QStringLiteral("backup of both databases, connections open, median of %1").arg(runs), medianMs(runs, [&] {
               backup = Backups::create(folder, Backups::Kind::Manual);
           }));
    // backup holds the folder that the last timed run created. The working database's part of it
    // is the 2TP_DATA.FBK file inside that folder.
    const QString dataBackup = QDir(backup).absoluteFilePath(QStringLiteral("2TP_DATA.FBK"));
    QTextStream(stdout) << "backup size: " << megabytes(Backups::find(folder, backup)->size) << " (the working database's part "
                        << megabytes(QFileInfo(dataBackup).size()) << ")\n";

    const QString fresh = QDir(folder).absoluteFilePath(QStringLiteral("fresh.fdb"));
    // The untimed setup removes the file before each run, so every restore writes a new file.
    report(QStringLiteral("engine restore of the working database into a new file, median of %1").arg(runs),
           medianMs(runs, [&] { EngineService::restore(dataBackup, fresh); }, [&] { QFile::remove(fresh); }));
    QTextStream(stdout) << "restored file: " << megabytes(QFileInfo(fresh).size()) << "\n";
    report(QStringLiteral("full validation of the restored file, median of %1").arg(runs),
           medianMs(runs, [&] { EngineService::validate(fresh); }));
    report(QStringLiteral("restore command (before-restore backup, restore, validation, swap, reopen), median of %1").arg(runs),
           medianMs(runs, [&] {
               // Any outcome other than Restored stops the benchmark and prints the messenger's
               // last text.
               if (Backups::restore(dm, messenger, backup) != Backups::RestoreOutcome::Restored)
                   qFatal("restore failed: %s", qPrintable(messenger.lastText()));
           }));

    // The deletion is timed whole, with its automatic backup, from a pristine copy each time.
    const auto reset = [&] {
        // Only the working data file is replaced by the pristine copy; the service database keeps
        // whatever the earlier runs left in it.
        dm.close();
        QFile::remove(data);
        QFile::copy(pristine, data);
        dm.openWorking();
        dm.openService();
    };
    report(QStringLiteral("delete a small organization with its automatic backup, median of %1").arg(runs),
           medianMs(runs, [&] {
               if (!OrganizationOps::remove(dm, messenger, 2))
                   qFatal("deletion refused: %s", qPrintable(messenger.lastText()));
           }, reset));
    // The year is looked up once, before the runs. reset brings back the pristine file before
    // every run, so each run deletes the same year.
    const int year = YearOps::latest(dm, 1);
    report(QStringLiteral("delete a year of the large organization with its automatic backup, median of %1").arg(runs),
           medianMs(runs, [&] {
               if (!YearOps::remove(dm, messenger, year))
                   qFatal("deletion refused: %s", qPrintable(messenger.lastText()));
           }, reset));
    report(QStringLiteral("delete the large organization with its automatic backup, median of %1").arg(runs),
           medianMs(runs, [&] {
               if (!OrganizationOps::remove(dm, messenger, 1))
                   qFatal("deletion refused: %s", qPrintable(messenger.lastText()));
           }, reset));
    return 0;
}
