/*
 * Runs the report-xml and report-xlsx commands through runCli on a fresh folder for each test.
 * init fills a database with one organization, year and object and one class IV row of 1.5, and
 * cleanup removes the folder. Tests check the exit code, the path printed to stdout, the messages
 * on stderr and whether a report folder was created. As asserted below, success gives 0, a
 * declined question gives 3 and a refused selection gives 1.
 */
#include "ReportCommands.h"
#include "ReportDb.h"
#include "CliRun.h"
#include "TestFolder.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCliReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void xlsxDefaultFolderAndReplacing();
    void xlsxOut_data();
    void xlsxOut();
    void xml();
    void xmlQuestionAnsweredNo();
    void refusals_data();
    void refusals();

private:
    // Recreated for every test, so no report written by one test is seen by the next.
    std::unique_ptr<TestFolder> m_folder;
    ReportDb m_db;
};

void TestCliReports::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    // The connection exists only inside init, before any command runs.
    TDM dm(m_folder->path());
    dm.openWorking();
    m_db = ReportDb::fill(dm);
    // This row is the one expected at B11 of the workbook's second sheet.
    m_db.addRow(dm, u"Первый"_s, u"73310001724"_s, 4, 1.5);
}

void TestCliReports::cleanup()
{
    m_folder.reset();
}

void TestCliReports::xlsxDefaultFolderAndReplacing()
{
    const QStringList args{u"report-xlsx"_s, QString::number(m_db.yearId), QString::number(m_db.objectId)};
    const CliRun first = runCli(m_folder->path(), args);
    QCOMPARE(first.code, 0);
    // The default place is Отчеты/INN-KPP/year/INN-KPP-OKATO.xlsx, built from the organization and
    // year that ReportDb stores.
    const QString path = m_folder->path() + u"/Отчеты/7707083893-773601001/2016/7707083893-773601001-28401000000.xlsx"_s;
    QCOMPARE(first.out, path + u"\n"_s);
    // The final notice goes to stderr after the object summary, as every command's messages do.
    QVERIFY2(first.err.endsWith(u"\n\n"_s + ReportCommands::textE3() + u"\n\n"_s), qPrintable(first.err));
    QCOMPARE(XlsxReader(path).cell(1, u"B11"_s).value, u"Первый"_s);

    // A second run without --yes finds the file already there, so the replace question is
    // declined: exit code 3, nothing on stdout, and message E1 on stderr.
    const CliRun declined = runCli(m_folder->path(), args);
    QCOMPARE(declined.code, 3);
    QVERIFY(declined.out.isEmpty());
    QVERIFY(declined.err.contains(ReportCommands::textE1()));

    // With --yes the question is answered yes, the file is replaced and the same path is printed.
    const CliRun replaced = runCli(m_folder->path(), QStringList{u"--yes"_s} + args);
    QCOMPARE(replaced.code, 0);
    QCOMPARE(replaced.out, path + u"\n"_s);
}

// The long name is 120 two-byte letters (240 bytes in UTF-8) plus the 10 bytes of "12345.xlsx",
// 250 bytes in all.
void TestCliReports::xlsxOut_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("written");
    QTest::newRow("with extension") << u"форма.xlsx"_s << u"форма.xlsx"_s;
    // As the window's save dialog does: a name without an extension gets ".xlsx".
    QTest::newRow("without extension") << u"форма"_s << u"форма.xlsx"_s;
    // 250 bytes: the scratch file of the write must not need a longer name.
    QTest::newRow("250-byte name") << QString(120, QChar(u'ж')) + u"12345.xlsx"_s << QString(120, QChar(u'ж')) + u"12345.xlsx"_s;
}

void TestCliReports::xlsxOut()
{
    QFETCH(QString, out);
    QFETCH(QString, written);
    // The expected path comes from the name that should be written, which differs from the --out
    // argument when the extension is added.
    const QString path = m_folder->file(written);
    const CliRun run = runCli(m_folder->path(), {u"report-xlsx"_s, QString::number(m_db.yearId), QString::number(m_db.objectId),
                                           u"--out"_s, m_folder->file(out)});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, path + u"\n"_s);
    QVERIFY2(run.err.endsWith(ReportCommands::textE3() + u"\n\n"_s), qPrintable(run.err));
    QCOMPARE(XlsxReader(path).sheets().size(), 4);
    // With --out, the default Отчеты folder is never created.
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
}

void TestCliReports::xml()
{
    const QStringList args{u"report-xml"_s, QString::number(m_db.yearId), QString::number(m_db.objectId)};
    const CliRun run = runCli(m_folder->path(), args);
    QCOMPARE(run.code, 0);
    const QString folder = m_folder->path() + u"/Отчеты/7707083893-773601001/2016/"_s;
    // The file name starts with "28_2тпо_" and the short name with ":" and "/" removed, so
    // "Ромашка: склад/цех" becomes "Ромашка складцех", followed by the year and "год_".
    QVERIFY2(run.out.startsWith(folder + u"28_2тпо_Ромашка складцех_2016_год_"_s), qPrintable(run.out));
    QVERIFY(run.out.endsWith(u".xml\n"_s));
    // trimmed drops the newline after the printed path.
    QVERIFY(QFile::exists(run.out.trimmed()));
    // The open-folder question is not asked.
    QVERIFY(!run.err.contains(ReportCommands::textX4()));

    const QString outDir = m_folder->file(u"портал"_s);
    // --out-dir puts the file straight into the given folder.
    const CliRun direct = runCli(m_folder->path(), args + QStringList{u"--out-dir"_s, outDir});
    QCOMPARE(direct.code, 0);
    QCOMPARE(QFileInfo(direct.out.trimmed()).absolutePath(), outDir);
}

void TestCliReports::xmlQuestionAnsweredNo()
{
    {
        TDM dm(m_folder->path());
        dm.openWorking();
        // A row of class 0 makes report-xml ask whether to go on; the block closes the connection
        // before the command runs.
        m_db.addRow(dm, u"Без класса"_s, u"73310001720"_s, 0, 1);
    }
    const QStringList args{u"report-xml"_s, QString::number(m_db.yearId), QString::number(m_db.objectId)};
    const CliRun declined = runCli(m_folder->path(), args);
    QCOMPARE(declined.code, 3);
    QVERIFY(declined.out.isEmpty());
    QVERIFY(declined.err.contains(u"Продолжить формирование отчета?"_s));
    // A declined question writes nothing, not even the folder.
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
    QCOMPARE(runCli(m_folder->path(), QStringList{u"--yes"_s} + args).code, 0);
}

void TestCliReports::refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("object");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Each command gets the same three refusal cases.
    for (const QString &command : {u"report-xml"_s, u"report-xlsx"_s}) {
        QTest::addRow("%s, unknown year", qPrintable(command)) << command << 99999 << 1 << 1
                                                               << u"Запись с кодом 99999 не найдена."_s;
        QTest::addRow("%s, whole organization", qPrintable(command))
            << command << 0 << 0 << 1 << u"Нельзя выгрузить отчет по всей организации. Выберите конкретный объект."_s;
        QTest::addRow("%s, unknown object", qPrintable(command)) << command << 0 << 99999 << 1 << u"Не найден объект."_s;
    }
}

void TestCliReports::refusals()
{
    QFETCH(QString, command);
    QFETCH(int, year);
    QFETCH(int, object);
    QFETCH(int, code);
    QFETCH(QString, message);
    // A year of 0 in the data means the year that init created; an object of 0 means the whole
    // organization.
    const CliRun run = runCli(m_folder->path(), {command, QString::number(year ? year : m_db.yearId), QString::number(object)});
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused selection leaves no report folder behind.
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
}

QTEST_GUILESS_MAIN(TestCliReports)
#include "tst_cli_reports.moc"
