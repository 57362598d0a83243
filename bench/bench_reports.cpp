/*
 * Measures the report path for one object with 5,000 annual rows in a fresh database. Setup
 * inserts an organization, a 2016 year and one object, then fills the rows in one transaction. The
 * first timings split the work: loading ReportData, building the XML content, saving it, and
 * writing the workbook from the loaded data. The later ones time ReportCommands::writeXml and
 * writeWorkbook, which run end to end from the database. Each timing is a median of 9, and the
 * process's peak resident memory is printed after each of those two groups.
 */
#include "BenchUtil.h"

#include "DatabaseCreator.h"
#include "ReportCommands.h"
#include "XlsxReport.h"
#include "XmlReport.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss, which Linux counts in kilobytes, divided by 1024. It is the peak since the
    // process started, so the second print includes the first group's peak.
    return usage.ru_maxrss / 1024.0;
}

// Ignores its argument and returns the same office every time; it serves as the lookup for
// writeXml and is also called directly for fileContent.
std::optional<ReportOffice> office(const QString &)
{
    return ReportOffice{QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по Тверской области"),
                        QStringLiteral("69")};
}

} // namespace

// One object with 5,000 annual rows: the XML report and the workbook, each read from the database and written.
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
    Sql::exec(db, QStringLiteral("insert into ORGANIZATIONS (NAME, SNAME, INN, KPP) values ('ООО Большое', 'Большое', "
                                 "'7707083893', '773601001')"));
    // In the fresh database the max id is the row just inserted.
    const int org = Sql::scalar(db, QStringLiteral("select max(\"_ID_ORG\") from ORGANIZATIONS")).toInt();
    Sql::exec(db, QStringLiteral("insert into YEARS (ID_ORG, \"YEAR\", OKATO, ROSPRIR) values (?, 2016, '28401', 'x')"), {org});
    const int year = Sql::scalar(db, QStringLiteral("select max(\"_ID_YEAR\") from YEARS")).toInt();
    Sql::exec(db, QStringLiteral("insert into OBJECTS (ID_YEAR, NAME, ADDRESS, OKATO, OKTMO) values (?, 'Площадка', "
                                 "'г. Тверь', '28401', '28701')"), {year});
    const int object = Sql::scalar(db, QStringLiteral("select max(\"_ID_OBJECT\") from OBJECTS")).toInt();
    {
        Transaction t(db);
        QSqlQuery insert = Sql::prepare(db, QStringLiteral(
            "insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, "
            "GARBAGEUSING, GARBAGETOOTHERORGTOUSING, GARBAGEONOWNOBJECTSTOSTORAGE, GARBAGEONENDPERIOD) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QString name = QStringLiteral("Отходы минеральных масел индустриальных, содержащие полихлорированные "
                                            "дифенилы и терфенилы, а также иные отходы производства № %1");
        // FKKO is "4061" followed by i padded to 7 digits, so i = 42 gives "40610000042".
        // DANGERCLASS cycles from 0 to 5. Each row balances: the start stock plus 0.5, minus 0.25,
        // 0.125 and 0.0625, leaves the closing stock at the start plus 0.0625.
        for (int i = 0; i < 5000; ++i)
            Sql::run(insert, {org, year, object, name.arg(i), QStringLiteral("4061%1").arg(i, 7, 10, QLatin1Char('0')),
                              i % 6, 1.2345 * i, 0.5, 0.25, 0.125, 0.0625, 1.2345 * i + 0.0625});
        t.commit();
    }

    std::optional<ReportData> data;
    // The later blocks dereference `data`, so this load must run first.
    report(QStringLiteral("reading the object's data, median of 9"), medianMs(9, [&] { data = ReportSource::load(dm, year, object); }));
    report(QStringLiteral("XML document from the data, median of 9"), medianMs(9, [&] {
               XmlReport::fileContent(*data, *office(QString()), QDateTime::currentDateTime());
           }));
    // Built once outside the timing, so the save timing below counts only the writing.
    const QByteArray content = XmlReport::fileContent(*data, *office(QString()), QDateTime::currentDateTime());
    report(QStringLiteral("saving the XML file, median of 9"), medianMs(9, [&] {
               QSaveFile file(QDir(dir.path()).absoluteFilePath(QStringLiteral("plain.xml")));
               file.open(QIODevice::WriteOnly);
               file.write(content);
               file.commit();
           }));
    const QString plain = QDir(dir.path()).absoluteFilePath(QStringLiteral("plain.xlsx"));
    report(QStringLiteral("workbook from the data, median of 9"), medianMs(9, [&] { XlsxReport::write(*data, plain); }));

    ScriptedMessenger messenger(true);
    QDateTime stamp = QDateTime::currentDateTime();
    report(QStringLiteral("XML report, 5,000 rows, median of 9"), medianMs(9, [&] {
               // Each of the 9 runs gets its own timestamp, one second after the previous one.
               stamp = stamp.addSecs(1);
               if (!ReportCommands::writeXml(dm, messenger, year, object, QString(), stamp, office))
                   qFatal("XML report failed");
           }));
    QTextStream(stdout) << "peak memory after the XML reports: " << QString::number(peakMb(), 'f', 1) << " MB\n";

    const QString target = QDir(dir.path()).absoluteFilePath(QStringLiteral("bench.xlsx"));
    report(QStringLiteral("workbook, 5,000 rows, median of 9"), medianMs(9, [&] {
               if (!ReportCommands::writeWorkbook(dm, messenger, year, object, {false, target}))
                   qFatal("workbook failed");
           }));
    QTextStream(stdout) << "peak memory after the workbooks: " << QString::number(peakMb(), 'f', 1) << " MB\n";
    // The size of the workbook written by the last run.
    QTextStream(stdout) << "workbook size: " << QFileInfo(target).size() / 1024 << " KB\n";
    return 0;
}
