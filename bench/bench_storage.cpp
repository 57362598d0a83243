/*
 * Times two storage operations in a throwaway folder: connecting to both databases, and deleting
 * one large organization. The connect timing uses connectToBase and pairs each run with
 * dm.close(), so every run connects from scratch. For the delete timing, an organization with five
 * years and tens of thousands of waste rows is built first; the database is then closed and its
 * data file copied aside. Between delete runs the data file is replaced by that copy, so each run
 * deletes the same organization.
 */
#include "BenchUtil.h"

#include "ConnectToBase.h"
#include "DatabaseCreator.h"
#include "OrganizationOps.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "YearOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Opening and checking both databases, and deleting a large organization.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));

    {
        TDM dm(dir.path());
        ScriptedMessenger messenger;
        report(QStringLiteral("connectToBase, median of 30"), medianMs(30, [&] {
                   // Any state other than Connected aborts the benchmark, since the timing would
                   // otherwise measure a failed open.
                   if (connectToBase(dm, messenger) != ConnectState::Connected)
                       qFatal("connect failed");
               }, [&] { dm.close(); }));
    }

    // 5 years, 20,000 annual and 20,000 quarterly rows, spread over the years.
    const QString pristine = QDir(dir.path()).absoluteFilePath(QStringLiteral("pristine.fdb"));
    {
        TDM dm(dir.path());
        dm.openWorking();
        ScriptedMessenger messenger(true);
        const QSqlDatabase db = dm.working();
        const int org = OrganizationOps::add(dm, messenger, QStringLiteral("Большая"));
        QList<int> years;
        // Adds five years, 2016 to 2020, whose ids the inserts below cycle through.
        for (int y = 2016; y < 2021; ++y)
            years << *YearOps::add(dm, messenger, org, QString::number(y), true);
        Transaction t(db);
        QSqlQuery annual = Sql::prepare(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, "
                                                           "GARBAGEFORPERIOD, ID_OBJECT) values (?, ?, ?, '47110101521', 1, 1.5, 1)"));
        QSqlQuery quarterly = Sql::prepare(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, NAME, FKKO, "
                                                              "DANGERCLASS, GARBAGEFORPERIOD) values (?, ?, ?, ?, '47110101521', 1, 1.5)"));
        for (int i = 0; i < 20000; ++i) {
            // Row i goes to year i % 5, giving 4,000 annual and 4,000 quarterly rows per year.
            // Quarterly rows also cycle through quarters 1 + i % 4, e.g. i = 6 lands in the second
            // year's quarter 3.
            Sql::run(annual, {org, years.at(i % 5), QStringLiteral("Отход %1").arg(i)});
            Sql::run(quarterly, {org, years.at(i % 5), 1 + i % 4, QStringLiteral("Отход %1").arg(i)});
        }
        QSqlQuery nv = Sql::prepare(db, QStringLiteral("insert into OBJECTSNV (ID_YEAR, QUARTER, ID_NV, NAME) values (?, ?, ?, 'nv')"));
        // Adds 200 OBJECTSNV rows with ID_NV 0 to 199, spread over the same years and quarters.
        for (int i = 0; i < 200; ++i)
            Sql::run(nv, {years.at(i % 5), 1 + i % 4, i});
        t.commit();
        // Closed before the data file is copied below, so the copy is taken of a closed file.
        dm.close();
    }
    QFile::copy(QDir(dir.path()).absoluteFilePath(ProgramFiles::dataFile()), pristine);

    const double ms = medianMs(5, [&] {
        TDM dm(dir.path());
        dm.openWorking();
        ScriptedMessenger messenger(true);
        // Each run opens a new TDM on the restored file and deletes organization 1.
        OrganizationOps::remove(dm, messenger, 1);
    }, [&] {
        // Puts the pristine copy back, so the next run again has the full organization to delete.
        const QString data = QDir(dir.path()).absoluteFilePath(ProgramFiles::dataFile());
        QFile::remove(data);
        QFile::copy(pristine, data);
    });
    report(QStringLiteral("delete organization (5 years, 20000 annual + 20000 quarterly rows), median of 5"), ms);
    return 0;
}
