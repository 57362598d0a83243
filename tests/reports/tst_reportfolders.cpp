/*
 * Checks the naming and path helpers of ReportFolders without a database. The tests cover how free
 * text becomes one file-name part, how INN, KPP and year form the tree under Отчеты, and how XML
 * and workbook names are built. Each data row pairs inputs with the exact expected output. The
 * tree test also creates the folders in a temporary directory. It then checks that the lookups
 * find them and that isInsideTree refuses a path that climbs out.
 */
#include "ReportFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestReportFolders : public QObject
{
    Q_OBJECT

private slots:
    void nameParts_data();
    void nameParts();
    void treeNeverLeavesTheReportFolder_data();
    void treeNeverLeavesTheReportFolder();
    void xmlFileName_data();
    void xmlFileName();
    void longShortNameFitsTheFileSystem();
    void workbookNames_data();
    void workbookNames();
    void workbookSuffix_data();
    void workbookSuffix();
};

void TestReportFolders::nameParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::newRow("plain") << u"7707083893"_s << u"7707083893"_s;
    // Quotes, colon, slashes and wildcard characters are dropped without leaving a blank; only the
    // blanks already in the text remain.
    QTest::newRow("characters the file system refuses") << u"ООО \"Ромашка\": А/Б\\В*?<>|"_s << u"ООО Ромашка АБВ"_s;
    QTest::newRow("control characters") << u"a\tb\nc\u0001d"_s << u"abcd"_s;
    QTest::newRow("leading dots") << u"..secret"_s << u"secret"_s;
    // After leading dots are removed nothing is left, so the fallback is returned.
    QTest::newRow("only dots") << u".."_s << u"Без названия"_s;
    // Separators and leading dots are removed, so the part can never name a parent folder.
    QTest::newRow("climbing up") << u"../../etc"_s << u"etc"_s;
    QTest::newRow("blanks at the ends") << u"  Ромашка  "_s << u"Ромашка"_s;
    QTest::newRow("empty") << u""_s << u"Без названия"_s;
    QTest::newRow("inner dots and blanks stay") << u"ИП Иванов И.И."_s << u"ИП Иванов И.И."_s;
}

void TestReportFolders::nameParts()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QCOMPARE(ReportFolders::namePart(text, u"Без названия"_s), part);
}

void TestReportFolders::treeNeverLeavesTheReportFolder_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("folder");
    QTest::newRow("usual") << u"7707083893"_s << u"773601001"_s << u"7707083893-773601001"_s;
    QTest::newRow("empty KPP") << u"7707083893"_s << u""_s << u"7707083893-Без КПП"_s;
    QTest::newRow("empty INN") << u""_s << u"773601001"_s << u"Без ИНН-773601001"_s;
    // Neither value can add a level: the INN cleans to nothing and gets its fallback, and the KPP
    // loses its slash.
    QTest::newRow("separators and dots") << u"../.."_s << u"/tmp"_s << u"Без ИНН-tmp"_s;
    QTest::newRow("blanks only") << u"  "_s << u"\t"_s << u"Без ИНН-Без КПП"_s;
}

void TestReportFolders::treeNeverLeavesTheReportFolder()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, folder);
    QTemporaryDir program;
    // makeYearFolder creates the tree under the given program folder; yearFolder only computes the
    // path, and existingYearFolder finds it once it exists.
    QVERIFY(ReportFolders::makeYearFolder(program.path(), inn, kpp, 2016));
    const QString expected = program.path() + u"/Отчеты/"_s + folder + u"/2016"_s;
    QCOMPARE(ReportFolders::yearFolder(program.path(), inn, kpp, 2016), expected);
    QVERIFY(QDir(expected).exists());
    QCOMPARE(ReportFolders::existingYearFolder(program.path(), inn, kpp, 2016), expected);
    QVERIFY(ReportFolders::isInsideTree(program.path(), expected));
    // The path starts with the tree's prefix but resolves to a sibling of Отчеты, so a plain
    // prefix test is not enough to refuse it.
    QVERIFY(!ReportFolders::isInsideTree(program.path(), program.path() + u"/Отчеты/../x"_s));
}

void TestReportFolders::xmlFileName_data()
{
    QTest::addColumn<QString>("okato");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("name");
    // OKATO contributes only its first two characters, here 77123 → 77.
    QTest::newRow("example") << u"77123"_s << u"Ромашка"_s << u"77_2тпо_Ромашка_2016_год_05-03-2017_14-07-09.xml"_s;
    QTest::newRow("quotes, colon and slash go, blanks stay")
        << u"28401"_s << u"ООО \"Рога: и/копыта\""_s << u"28_2тпо_ООО Рога икопыта_2016_год_05-03-2017_14-07-09.xml"_s;
    QTest::newRow("empty short name") << u"28401"_s << u" "_s << u"28_2тпо_Без названия_2016_год_05-03-2017_14-07-09.xml"_s;
    // An empty OKATO leaves the name starting with the underscore.
    QTest::newRow("empty OKATO") << u""_s << u"Ромашка"_s << u"_2тпо_Ромашка_2016_год_05-03-2017_14-07-09.xml"_s;
    // The separator is removed first, leaving the single character 7.
    QTest::newRow("OKATO with a separator") << u"/7"_s << u"Ромашка"_s << u"7_2тпо_Ромашка_2016_год_05-03-2017_14-07-09.xml"_s;
}

void TestReportFolders::xmlFileName()
{
    QFETCH(QString, okato);
    QFETCH(QString, shortName);
    QFETCH(QString, name);
    QCOMPARE(ReportFolders::xmlFileName(okato, shortName, 2016, QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9))), name);
}

void TestReportFolders::longShortNameFitsTheFileSystem()
{
    // 150 two-byte letters are 300 bytes in UTF-8, over the 255-byte limit, so the short name is
    // shortened while the OKATO prefix and the year and stamp suffix are kept.
    const QString name = ReportFolders::xmlFileName(u"77"_s, QString(150, QChar(u'Ж')), 2016,
                                                    QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9)));
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(name.startsWith(u"77_2тпо_ЖЖЖ"_s));
    QVERIFY(name.endsWith(u"Ж_2016_год_05-03-2017_14-07-09.xml"_s));
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    // Opening the file proves the shortened name is accepted by the real file system.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestReportFolders::workbookNames_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("okato");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("INN and KPP as typed") << u"7707083893"_s << u"773601001"_s << u"28401"_s
                                         << u"7707083893-773601001-28401.xlsx"_s << u"7707083893-773601001.xlsx"_s;
    // OKATO does not tell organizations apart: its fallback alone adds nothing.
    QTest::newRow("no OKATO") << u"7707083893"_s << u"773601001"_s << u" "_s
                              << u"7707083893-773601001-Без ОКАТО.xlsx"_s << u"7707083893-773601001.xlsx"_s;
    // Whenever INN or KPP had to be replaced or cleaned, another organization may come out the same.
    QTest::newRow("no KPP") << u"7707083893"_s << u""_s << u"28401"_s << u"7707083893-Без КПП-28401 (код 7).xlsx"_s
                            << u"7707083893-Без КПП (код 7).xlsx"_s;
    QTest::newRow("neither") << u""_s << u""_s << u""_s << u"Без ИНН-Без КПП-Без ОКАТО (код 7).xlsx"_s
                             << u"Без ИНН-Без КПП (код 7).xlsx"_s;
    // Both values clean to nothing, so both fallbacks are used and the id is added.
    QTest::newRow("cleaned to nothing") << u"///"_s << u"**"_s << u"28401"_s << u"Без ИНН-Без КПП-28401 (код 7).xlsx"_s
                                        << u"Без ИНН-Без КПП (код 7).xlsx"_s;
    // 77/07 cleans to 7707; a cleaned value may collide with another organization's, so the id is
    // added even though something is left.
    QTest::newRow("partly cleaned") << u"77/07"_s << u"1"_s << u"28401"_s << u"7707-1-28401 (код 7).xlsx"_s
                                    << u"7707-1 (код 7).xlsx"_s;
}

void TestReportFolders::workbookNames()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, okato);
    QFETCH(QString, file);
    QFETCH(QString, proposed);
    // The stored file name includes OKATO; the name proposed for save-as leaves it out.
    QCOMPARE(ReportFolders::workbookFileName(inn, kpp, okato, 7), file);
    QCOMPARE(ReportFolders::proposedWorkbookName(inn, kpp, 7), proposed);
}

void TestReportFolders::workbookSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << u"/tmp/отчет"_s << u"/tmp/отчет.xlsx"_s;
    QTest::newRow("xlsx") << u"/tmp/отчет.xlsx"_s << u"/tmp/отчет.xlsx"_s;
    // Only a missing extension gets .xlsx; any other extension chosen by the user is kept.
    QTest::newRow("another extension is kept") << u"/tmp/отчет.xls"_s << u"/tmp/отчет.xls"_s;
    // The dot in the folder name is not taken as the file's extension.
    QTest::newRow("dot in a folder name") << u"/tmp/v1.2/отчет"_s << u"/tmp/v1.2/отчет.xlsx"_s;
}

void TestReportFolders::workbookSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(ReportFolders::withWorkbookSuffix(chosen), path);
}

QTEST_GUILESS_MAIN(TestReportFolders)
#include "tst_reportfolders.moc"
