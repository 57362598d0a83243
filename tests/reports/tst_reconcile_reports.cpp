#include "ReadinessCheck.h"
#include "Reconciliation.h"
#include "ReportDb.h"
#include "ScriptedMessenger.h"
#include "CliRun.h"
#include "TestFolder.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using Outcome = ReadinessCheck::Outcome;

// The reconciliation as the report commands and the command line meet it: a year whose opening stock matches the
// previous year's closing stock, and the same year with last year's closing stock changed.
class TestReconcileReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void questionInBothSequences_data();
    void questionInBothSequences();
    void reportCommandsTellWithoutAsking_data();
    void reportCommandsTellWithoutAsking();
    void checkAsks();
    void reconcileCommand();

private:
    void makeDifference();
    QStringList ids() const { return {QString::number(m_db.yearId), QString::number(m_db.objectId)}; }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    ReportDb m_db;
    int m_previousRow = 0;
};

void TestReconcileReports::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_db = ReportDb::fill(*m_dm);
    m_db.addRow(*m_dm, u"Первый"_s, u"73310001724"_s, 4, 1.5);
    const QSqlDatabase db = m_dm->working();
    const int previous = Sql::scalar(db, u"insert into YEARS (ID_ORG, \"YEAR\") values (?, 2015) returning \"_ID_YEAR\""_s, {m_db.orgId}).toInt();
    m_previousRow = Sql::scalar(db,
                                u"insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEONENDPERIOD) "
                                "values (?, ?, 0, 'Первый', '73310001724', 4, 1.5) returning \"_ID_2TP\""_s,
                                {m_db.orgId, previous})
                        .toInt();
}

void TestReconcileReports::cleanup()
{
    m_dm.reset();
    m_folder.reset();
}

// Works with the test's connection, or with one of its own while the command line needs the databases.
void TestReconcileReports::makeDifference()
{
    std::unique_ptr<TDM> own;
    if (!m_dm) {
        own = std::make_unique<TDM>(m_folder->path());
        own->openWorking();
    }
    TDM &dm = m_dm ? *m_dm : *own;
    Sql::exec(dm.working(), u"update \"2TP\" set GARBAGEONENDPERIOD = 2 where \"_ID_2TP\" = ?"_s, {m_previousRow});
}

void TestReconcileReports::questionInBothSequences_data()
{
    QTest::addColumn<bool>("xml");
    QTest::addColumn<bool>("differs");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("texts"); // "?" the question, "M8" the object summary

    QTest::newRow("xml, nothing differs") << true << false << false << Outcome::GoOn << QStringList{u"M8"_s};
    QTest::newRow("xml, OK") << true << true << true << Outcome::GoOn << QStringList{u"?"_s, u"M8"_s};
    QTest::newRow("xml, Cancel") << true << true << false << Outcome::Cancelled << QStringList{u"?"_s};
    QTest::newRow("excel, nothing differs") << false << false << false << Outcome::GoOn << QStringList{u"M8"_s};
    QTest::newRow("excel, OK") << false << true << true << Outcome::GoOn << QStringList{u"M8"_s, u"?"_s};
    QTest::newRow("excel, Cancel") << false << true << false << Outcome::Cancelled << QStringList{u"M8"_s, u"?"_s};
}

// The question follows the table's own checks (M3, M4) in both sequences; in the workbook's the object summary
// comes before them.
void TestReconcileReports::questionInBothSequences()
{
    QFETCH(bool, xml);
    QFETCH(bool, differs);
    QFETCH(bool, answer);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, texts);
    if (differs)
        makeDifference();
    ScriptedMessenger m(answer);
    const ReadinessCheck::Selection s{m_db.yearId, m_db.objectId};
    if (xml) {
        QCOMPARE(ReadinessCheck::xml(*m_dm, m, s), outcome);
    } else {
        QCOMPARE(ReadinessCheck::excelPreconditions(*m_dm, m, s), Outcome::GoOn);
        QCOMPARE(ReadinessCheck::excel(*m_dm, m, s), outcome);
    }
    QStringList shown;
    for (const ScriptedMessenger::Entry &e : m.entries()) {
        if (e.text == Reconciliation::question()) {
            QCOMPARE(e.kind, ScriptedMessenger::Entry::Question);
            QCOMPARE(e.title, Messenger::titleMessage());
            shown << u"?"_s;
        } else {
            QVERIFY2(e.text.startsWith(u"Будет сформирован отчет по объекту:"_s), qPrintable(e.text));
            shown << u"M8"_s;
        }
    }
    QCOMPARE(shown, texts);
}

void TestReconcileReports::reportCommandsTellWithoutAsking_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("xml") << u"report-xml"_s;
    QTest::newRow("xlsx") << u"report-xlsx"_s;
}

// Scripts keep their exit codes: the text goes to stderr, the report is written all the same.
void TestReconcileReports::reportCommandsTellWithoutAsking()
{
    QFETCH(QString, command);
    m_dm.reset(); // one process at a time holds the databases
    // The workbook goes to a file of its own each time: replacing one would ask.
    const auto args = [&](const QString &file) {
        QStringList a = QStringList{command} + ids();
        if (command == u"report-xlsx"_s)
            a << u"--out"_s << m_folder->file(file);
        return a;
    };
    const CliRun same = runCli(m_folder->path(), args(u"1.xlsx"_s));
    QCOMPARE(same.code, 0);
    QVERIFY2(!same.err.contains(Reconciliation::question()), qPrintable(same.err));

    makeDifference();
    const CliRun run = runCli(m_folder->path(), args(u"2.xlsx"_s));
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(Reconciliation::question() + u"\n\n"_s), qPrintable(run.err));
    QVERIFY(!run.out.contains(Reconciliation::question()));
    QVERIFY(QFile::exists(run.out.trimmed()));
}

void TestReconcileReports::checkAsks()
{
    m_dm.reset(); // one process at a time holds the databases
    makeDifference();
    const QStringList args = QStringList{u"check"_s} + ids() + QStringList{u"--xml"_s};
    const CliRun declined = runCli(m_folder->path(), args);
    QCOMPARE(declined.code, 3);
    QVERIFY2(declined.out.contains(Reconciliation::question()), qPrintable(declined.out));
    const CliRun accepted = runCli(m_folder->path(), QStringList{u"--yes"_s} + args);
    QCOMPARE(accepted.code, 0);
    QVERIFY(accepted.out.contains(Reconciliation::question()));
}

void TestReconcileReports::reconcileCommand()
{
    m_dm.reset(); // one process at a time holds the databases
    const QString header = u"kind\tfkko\tclass\tname\tgraph\tvalue\tother\tdifference\n"_s;
    const QString year = QString::number(m_db.yearId);
    const CliRun same = runCli(m_folder->path(), {u"reconcile"_s, year});
    QCOMPARE(same.code, 0);
    QCOMPARE(same.out, header);
    // A year without quarterly rows is kept by hand: said, not listed.
    QVERIFY(same.err.contains(Reconciliation::noQuarterlyRowsText()));

    makeDifference();
    const CliRun differs = runCli(m_folder->path(), {u"reconcile"_s, year});
    QCOMPARE(differs.code, 1);
    QCOMPARE(differs.out, header + u"year\t73310001724\t4\tПервый\t1\t1.5\t2\t-0.5\n"_s);

    const CliRun unknown = runCli(m_folder->path(), {u"reconcile"_s, u"999"_s});
    QCOMPARE(unknown.code, 1);
    QVERIFY(unknown.err.contains(u"Запись с кодом 999 не найдена."_s));
    QCOMPARE(runCli(m_folder->path(), {u"reconcile"_s}).code, 2);
    QCOMPARE(runCli(m_folder->path(), {u"reconcile"_s, u"год"_s}).code, 2);
}

QTEST_GUILESS_MAIN(TestReconcileReports)
#include "tst_reconcile_reports.moc"
