/*
 * Times the quarterly import of a generated .kvn archive and compares it with writing the same
 * rows as one autocommitted INSERT each. The archive is built from windows-1251 XML with 10,000
 * waste lines and written through TZLBArchive. Each timed import goes into a newly added year, so
 * the quarter starts empty. StageClock receives the importer's progress calls and sums wall time
 * and processor time per stage. With --import-only the comparison is skipped.
 */
#include "BenchUtil.h"

#include "DatabaseCreator.h"
#include "ImportProgress.h"
#include "OrganizationOps.h"
#include "QuarterImport.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TZLBArchive.h"
#include "WasteRow.h"
#include "YearOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <ctime>

namespace {

// Time spent from one stage of the import to the next, summed over the runs.
class StageClock : public ImportProgress
{
public:
    // A repeated stage name is ignored. A new name closes the running stage and starts timing the
    // next one, and first-seen order is kept for printing. The progress value itself is not used.
    void progress(int, const QString &stage) override
    {
        if (stage == m_stage)
            return;
        finish();
        if (!m_order.contains(stage))
            m_order << stage;
        m_stage = stage;
        m_timer.start();
        m_cpuStart = cpuMs();
    }
    // Adds the running stage's elapsed wall and processor time to its totals. It must be called
    // after each import, because no later progress call closes the last stage.
    void finish()
    {
        if (!m_stage.isEmpty()) {
            m_total[m_stage] += m_timer.nsecsElapsed() / 1e6;
            m_cpu[m_stage] += cpuMs() - m_cpuStart;
        }
        m_stage.clear();
    }
    // Processor time of the whole process (the engine's threads included).
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        // For example, 2 s and 500,000,000 ns give 2500 ms.
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    void print(int runs) const
    {
        // Divides the summed totals by the number of runs, giving averages per import.
        for (const QString &stage : m_order)
            if (m_total.contains(stage))
                QTextStream(stdout) << "  " << stage << ": " << QString::number(m_total.value(stage) / runs, 'f', 1) << " ms (processor "
                                    << QString::number(m_cpu.value(stage) / runs, 'f', 1) << " ms)\n";
    }

private:
    QString m_stage;
    QStringList m_order;
    QHash<QString, double> m_total, m_cpu;
    double m_cpuStart = 0;
    QElapsedTimer m_timer;
};

} // namespace

// A .kvn with 10,000 waste lines over 50 objects imported until the quarterly rows are stored, against the same
// rows written one autocommitted INSERT at a time.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int lines = 10000, objects = 50;
    QTemporaryDir dir;
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));
    TDM dm(dir.path());
    dm.openWorking();
    dm.openService();
    ScriptedMessenger messenger(true);
    ImportTarget target;
    target.orgId = OrganizationOps::add(dm, messenger, QStringLiteral("Большая"));
    target.yearText = QStringLiteral("2016");
    target.yearId = *YearOps::add(dm, messenger, target.orgId, target.yearText, false);
    target.quarter = 1;

    QStringList codes;
    // The first 500 catalogue codes in code order, reused cyclically for the KTV786 column.
    QSqlQuery catalogue = Sql::exec(dm.service(), QStringLiteral("select first 500 FKKO from FKKO_2014 order by FKKO"));
    while (catalogue.next())
        codes << catalogue.value(0).toString();

    QString wasteFact = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<DATAPACKET>\n");
    QString klotx = wasteFact;
    for (int id = 1; id <= lines; ++id) {
        // Spreads lines over objects 1 to 50: id 1 goes to object 2, and id 50 to object 1.
        const int idp = 1 + id % objects;
        wasteFact += QStringLiteral("<ROW PQ=\"1\" IDP=\"%1\" NAMENV=\"Площадка № %1\" ADRP=\"г. Тверь, ул. Заводская, %1\" ID=\"%2\" "
                                    "FORMING=\"%3,125\" ARRIVAL=\"1.5\" ISPOTX=\"0,25\" SOTX=\"\" DRPREDISP=\"2,5\" DRPREDOB=\"0.75\" RAZM=\"1,0625\"/>\n")
                         .arg(idp)
                         .arg(id)
                         .arg(id % 97);
        klotx += QStringLiteral("<ROW IDP=\"%1\" ID=\"%2\" KTV786=\"%3\" NAME=\"Отход %2\" KL_OP=\"%4\"/>\n")
                     .arg(idp)
                     .arg(id)
                     .arg(codes.at(id % codes.size()))
                     .arg(1 + id % 5);
    }
    wasteFact += QStringLiteral("</DATAPACKET>\n");
    klotx += QStringLiteral("</DATAPACKET>\n");
    const QString kvn = QDir(dir.path()).filePath(QStringLiteral("q1.kvn"));
    {
        // Encodes to windows-1251, matching the encoding named in each XML declaration.
        QStringEncoder ansi("windows-1251");
        TZLBArchive a;
        a.createArchive(kvn);
        a.addStream(QStringLiteral("TableList.inf"), "Version=3.9.3.0\r\nYEAR_=2016\r\n");
        a.addStream(QStringLiteral("waste_fact.xml"), ansi.encode(wasteFact));
        a.addStream(QStringLiteral("klotx.xml"), ansi.encode(klotx));
    }
    const QSqlDatabase db = dm.working();
    // Every run imports into an empty quarter of a year of its own, as a user imports a new quarter.
    int run = 0;
    // Untimed setup that adds years 2030, 2031 and so on, one per run, and points the target at
    // the new year.
    auto freshQuarter = [&] { target.yearId = *YearOps::add(dm, messenger, target.orgId, QString::number(2030 + run++), false); };

    AcceptAllObjects review;
    QuarterImport importer(dm, messenger, review);
    StageClock clock;
    importer.setProgress(&clock);
    TZLBArchive archive;
    int stored = 0;
    const double importMs = medianMs(5, [&] {
        if (importer.importFromArchive(target, archive, kvn).outcome != ImportResult::Outcome::Imported)
            qFatal("import failed: %s", qPrintable(messenger.lastText()));
        // Closes the last stage so that its time, commit included, is counted for this run.
        clock.finish();
    }, freshQuarter);
    // Counts only the rows in the year that the last run imported into.
    stored = Sql::scalar(db, QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_YEAR=?"), {target.yearId}).toInt();
    report(QStringLiteral("import of a .kvn, %1 lines over %2 objects (%3 rows stored), median of 5").arg(lines).arg(objects).arg(stored),
           importMs);
    QTextStream(stdout) << "  average by stage (the last one includes the commit):\n";
    clock.print(5);
    QTextStream(stdout).flush();

    if (app.arguments().contains(QStringLiteral("--import-only")))
        return 0;

    // The same rows, one autocommitted INSERT each.
    QStringList columns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("QUARTER"), QStringLiteral("ID_ROW"),
                        QStringLiteral("ID_OBJECTNV"), QStringLiteral("NAME"), QStringLiteral("FKKO"), QStringLiteral("DANGERCLASS")};
    // The key columns plus the graph columns, read back in id order from the last import.
    columns += WasteGraph::columns();
    QList<QVariantList> rows;
    QSqlQuery q = Sql::exec(db, QStringLiteral("select %1 from \"2TP_QUARTERS\" where ID_YEAR=? order by \"_ID_2TPQ\"").arg(columns.join(QStringLiteral(", "))),
                            {target.yearId});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        rows << row;
    }
    // One placeholder per column, so each row's values bind in column order.
    QStringList marks(columns.size(), QStringLiteral("?"));
    // One run: on a loaded machine every commit waits for the disk.
    const double perRowMs = medianMs(1, [&] {
        QSqlQuery insert = Sql::prepare(db, QStringLiteral("insert into \"2TP_QUARTERS\" (%1) values (%2)")
                                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (const QVariantList &row : rows)
            Sql::run(insert, row);
    }, freshQuarter);
    report(QStringLiteral("the same %1 rows, one autocommitted INSERT per row, one run").arg(rows.size()), perRowMs);
    // For example, 12000 ms against 800 ms prints 15.0.
    QTextStream(stdout) << "ratio (autocommitted / import): " << QString::number(perRowMs / importMs, 'f', 1) << "\n";
    return 0;
}
