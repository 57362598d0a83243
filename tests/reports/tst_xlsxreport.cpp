#include "ReportFixtures.h"
#include "XlsxReader.h"
#include "XlsxReport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

std::array<double, 15> graphs(double g1, double g2 = 0, double g8 = 0, double g13 = 0, double g15 = 0)
{
    return {g1, g2, 0, 0, 0, 0, 0, g8, 0, 0, 0, 0, g13, 0, g15};
}

// Writes `data` into a fresh folder and reads it back.
struct Written
{
    QTemporaryDir dir;
    QString path;
    XlsxReport::Outcome outcome;
    std::unique_ptr<XlsxReader> book;

    explicit Written(const ReportData &data)
    {
        path = dir.filePath(u"report.xlsx"_s);
        outcome = XlsxReport::write(data, path);
        if (outcome == XlsxReport::Outcome::Written)
            book = std::make_unique<XlsxReader>(path);
    }
};

} // namespace

class TestXlsxReport : public QObject
{
    Q_OBJECT

private slots:
    void sheetsInOrderAndTitlePage();
    void emptyObjectHasFiveZeroTotals();
    void classBlocksAndFormulas();
    void classZeroRowsFollowClassFive();
    void cachedFiguresAreExactDecimals();
    void numberFormatsFontsAndBorders();
    void supplementAndDateLine_data();
    void supplementAndDateLine();
    void failureKeepsTheOldFile();
    void replacesOnlyWithACompleteFile();
    void libreOfficeComputesTheTotals();
};

void TestXlsxReport::sheetsInOrderAndTitlePage()
{
    Written w(ReportFixtures::emptyObject());
    QCOMPARE(w.outcome, XlsxReport::Outcome::Written);
    const XlsxReader &b = *w.book;
    QCOMPARE(b.sheets().size(), 4);
    const QStringList names{u"Титульный лист"_s, u"2-ТП"_s, u"2-ТП-доп"_s, u"ЗАЩИТА"_s};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(b.sheet(i).name, names.at(i));
        QCOMPARE(b.sheet(i).hidden, i == 3);
    }
    QCOMPARE(b.cell(0, u"J13"_s).number(), 2016.0);
    QCOMPARE(b.cell(0, u"I13"_s).value, u"за"_s);
    QCOMPARE(b.cell(0, u"L13"_s).value, u" г."_s);
    QCOMPARE(b.cell(0, u"I27"_s).value, u"Общество с ограниченной ответственностью \"Ромашка\" (ООО \"Ромашка\")"_s);
    QCOMPARE(b.cell(0, u"E29"_s).value, u"170100, , ул. Ленина, 1"_s);
    QCOMPARE(b.cell(0, u"A37"_s).value, u"0609013"_s);
    QCOMPARE(b.cell(0, u"E37"_s).value, u"00032537"_s);
    QCOMPARE(b.cell(0, u"H37"_s).value, u"01.11, 01.12 ,,01.13"_s);
    QCOMPARE(b.cell(0, u"J37"_s).value, u"28701000001"_s);
    QCOMPARE(b.cell(1, u"A6"_s).number(), 1.0);
    QCOMPARE(b.cell(1, u"B6"_s).value, u"ВСЕГО"_s);
    QCOMPARE(b.cell(1, u"A5"_s).value, u"А"_s);
    QCOMPARE(b.cell(1, u"D5"_s).value, u"Г"_s);
    QCOMPARE(b.cell(1, u"E5"_s).number(), 1.0);
    QCOMPARE(b.cell(1, u"S5"_s).number(), 15.0);
    QCOMPARE(b.cell(2, u"B1"_s).value, u"Справочно указывается:"_s);
    QVERIFY(b.sheet(3).cells.isEmpty());
}

void TestXlsxReport::emptyObjectHasFiveZeroTotals()
{
    Written w(ReportFixtures::emptyObject());
    const XlsxReader &b = *w.book;
    const QStringList roman{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s};
    for (int k = 1; k <= 5; ++k) {
        const QString row = QString::number(6 + k);
        QCOMPARE(b.cell(1, u"A"_s + row).number(), 100.0 * k);
        QCOMPARE(b.cell(1, u"B"_s + row).value, u"Всего по %1 классу опасности"_s.arg(roman.at(k - 1)));
        for (char col = 'E'; col <= 'S'; ++col) {
            const XlsxReader::Cell c = b.cell(1, QChar::fromLatin1(col) + row);
            QVERIFY(c.formula.isEmpty());
            QCOMPARE(c.number(), 0.0);
        }
    }
    QVERIFY(!b.sheet(1).cells.contains(u"A12"_s));
    QCOMPARE(b.cell(1, u"E6"_s).formula, u"E7+E8+E9+E10+E11"_s);
    QCOMPARE(b.cell(1, u"S6"_s).formula, u"S7+S8+S9+S10+S11"_s);
    QCOMPARE(b.cell(1, u"S6"_s).number(), 0.0);
}

void TestXlsxReport::classBlocksAndFormulas()
{
    ReportData d = ReportFixtures::emptyObject();
    // Stored graph 15 is deliberately wrong: the workbook computes its own.
    d.rows << ReportFixtures::row(u"Первый"_s, u"11111111111"_s, 1, graphs(1, 2, 0.5, 0.25, 99))
           << ReportFixtures::row(u"Третий"_s, u"33333333333"_s, 3, graphs(3))
           << ReportFixtures::row(u"Второй"_s, u"11111111112"_s, 1, graphs(1.23456));
    Written w(d);
    const XlsxReader &b = *w.book;
    const auto a = [&](const char *ref) { return b.cell(1, QString::fromLatin1(ref)); };
    QCOMPARE(a("A7").number(), 100.0);
    QCOMPARE(a("A8").number(), 101.0);
    QCOMPARE(a("B8").value, u"Первый"_s);
    QCOMPARE(a("A9").number(), 102.0);
    QCOMPARE(a("B9").value, u"Второй"_s);
    QCOMPARE(a("A10").number(), 200.0);
    QCOMPARE(a("E10").number(), 0.0);
    QCOMPARE(a("A11").number(), 300.0);
    QCOMPARE(a("A12").number(), 301.0);
    QCOMPARE(a("A13").number(), 400.0);
    QCOMPARE(a("A14").number(), 500.0);
    QVERIFY(!b.sheet(1).cells.contains(u"A15"_s));

    QCOMPARE(a("E7").formula, u"SUM(E8:E9)"_s);
    QCOMPARE(a("E7").number(), 1 + 1.2346);
    QCOMPARE(a("E11").formula, u"SUM(E12:E12)"_s);
    QCOMPARE(a("E6").formula, u"E7+E10+E11+E13+E14"_s);
    QCOMPARE(a("K8").formula, u"SUM(L8:O8)"_s);
    QCOMPARE(a("K8").number(), 0.5);
    QCOMPARE(a("P8").formula, u"SUM(Q8:R8)"_s);
    QCOMPARE(a("P8").number(), 0.25);
    QCOMPARE(a("S8").formula, u"E8+F8+G8-I8-J8-K8-R8"_s);
    QCOMPARE(a("S8").number(), 2.5);
    QCOMPARE(a("E9").number(), 1.2346);
    QCOMPARE(a("D8").number(), 1.0);
    QCOMPARE(a("C8").number(), 11111111111.0);
}

void TestXlsxReport::classZeroRowsFollowClassFive()
{
    ReportData d = ReportFixtures::emptyObject();
    d.rows << ReportFixtures::row(u"Без класса"_s, u"00000000000"_s, 0, graphs(1.23456))
           << ReportFixtures::row(u"Первый"_s, u"11111111111"_s, 1, graphs(1.23456));
    Written w(d);
    const XlsxReader &b = *w.book;
    const auto a = [&](const char *ref) { return b.cell(1, QString::fromLatin1(ref)); };
    QCOMPARE(a("A8").number(), 101.0);
    QCOMPARE(a("E8").number(), 1.2346);
    QCOMPARE(a("A12").number(), 500.0);
    QCOMPARE(a("A13").number(), 501.0);
    QCOMPARE(a("B13").value, u"Без класса"_s);
    QCOMPARE(a("D13").number(), 0.0);
    QCOMPARE(a("E13").number(), 1.23456);
    // A code with a leading zero keeps its digits as text.
    QCOMPARE(a("C13").value, u"00000000000"_s);
    QCOMPARE(a("E12").formula, u"SUM(E13:E13)"_s);
    QCOMPARE(a("E12").number(), 1.23456);
    QCOMPARE(a("E6").formula, u"E7+E9+E10+E11+E12"_s);
}

void TestXlsxReport::cachedFiguresAreExactDecimals()
{
    // Ten rows of 0.1 t add up to 1 exactly (as doubles to 0.9999999999999999), and a half of the fourth decimal
    // goes to the even neighbour by its digits (the binary rule gave 0.0001 for 0.00015 and for 0.00005).
    ReportData d = ReportFixtures::emptyObject();
    for (int i = 0; i < 10; ++i)
        d.rows << ReportFixtures::row(u"Отход %1"_s.arg(i), u"1111111111%1"_s.arg(i), 1, graphs(0.1));
    d.rows << ReportFixtures::row(u"Половина вверх"_s, u"22222222221"_s, 1, graphs(0, 0.00015))
           << ReportFixtures::row(u"Половина вниз"_s, u"22222222222"_s, 1, graphs(0, 0.00005));
    Written w(d);
    const XlsxReader &b = *w.book;
    const auto a = [&](const char *ref) { return b.cell(1, QString::fromLatin1(ref)); };
    QCOMPARE(a("E7").formula, u"SUM(E8:E19)"_s);
    QVERIFY(a("E7").number() == 1.0);
    QVERIFY(a("E6").number() == 1.0);
    QVERIFY(a("S7").number() == 1.0002);
    QCOMPARE(a("F18").number(), 0.0002);
    QCOMPARE(a("F19").number(), 0.0);
    QVERIFY(a("F7").number() == 0.0002);
}

void TestXlsxReport::numberFormatsFontsAndBorders()
{
    ReportData d = ReportFixtures::classZeroRows();
    Written w(d);
    const XlsxReader &b = *w.book;
    const auto style = [&](const char *ref) { return b.style(b.cell(1, QString::fromLatin1(ref))); };
    for (const char *ref : {"E7", "E11", "K11", "S12", "S13"}) {
        QCOMPARE(style(ref).numberFormat, u"0.000"_s);
        QCOMPARE(style(ref).font, u"Arial Cyr"_s);
        QCOMPARE(style(ref).size, 8.0);
        QVERIFY(style(ref).border);
    }
    QVERIFY(style("A7").bold);
    QCOMPARE(style("A7").horizontal, u"center"_s);
    QCOMPARE(style("A7").vertical, u"top"_s);
    QCOMPARE(style("B7").size, 9.0);
    QCOMPARE(style("B11").size, 8.0);
    QCOMPARE(style("C11").numberFormat, u"0"_s);
    QCOMPARE(b.cell(1, u"C11"_s).number(), 73310001724.0);
    QVERIFY(style("D12").border);
}

void TestXlsxReport::supplementAndDateLine_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::newRow("5 March 2017") << QDate(2017, 3, 5) << u"5"_s << u"март"_s << u"17"_s;
    QTest::newRow("31 December 2005") << QDate(2005, 12, 31) << u"31"_s << u"декабрь"_s << u"05"_s;
    QTest::newRow("no date") << QDate() << u""_s << u""_s << u""_s;
}

void TestXlsxReport::supplementAndDateLine()
{
    QFETCH(QDate, date);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    ReportData d = ReportFixtures::emptyObject();
    d.year.documentDate = date;
    d.year.compiledFormName = u"Петрова ✓ А. С."_s;
    if (!date.isValid())
        d.year.burialArea.reset();
    Written w(d);
    const XlsxReader &b = *w.book;
    QCOMPARE(b.cell(2, u"J2"_s).number(), 2.9);
    QCOMPARE(b.cell(2, u"W3"_s).number(), -2.9);
    // A figure never entered stays an empty cell.
    QCOMPARE(b.cell(2, u"Q4"_s).value, date.isValid() ? u"12.5"_s : QString());
    QCOMPARE(b.cell(2, u"F15"_s).value, u"Эколог"_s);
    QCOMPARE(b.cell(2, u"J15"_s).value, u"Петрова ? А. С."_s);
    QCOMPARE(b.cell(2, u"F18"_s).value, u"(4822) 32-10-05"_s);
    QCOMPARE(b.cell(2, u"J18"_s).value, u"«"_s);
    QCOMPARE(b.cell(2, u"L18"_s).value, u"»"_s);
    QCOMPARE(b.cell(2, u"Q18"_s).value, u"20"_s);
    QCOMPARE(b.cell(2, u"S18"_s).value, u" год"_s);
    QCOMPARE(b.cell(2, u"K18"_s).value, day);
    QCOMPARE(b.cell(2, u"O18"_s).value, month);
    QCOMPARE(b.cell(2, u"R18"_s).value, year);
}

void TestXlsxReport::failureKeepsTheOldFile()
{
    QTemporaryDir dir;
    // The target is a folder holding a file: it cannot be replaced, and nothing in it is touched.
    const QString target = dir.filePath(u"busy.xlsx"_s);
    QVERIFY(QDir().mkpath(target));
    QFile inner(target + u"/keep.txt"_s);
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write("old");
    inner.close();
    QCOMPARE(XlsxReport::write(ReportFixtures::emptyObject(), target), XlsxReport::Outcome::CannotCreate);
    QVERIFY(QFileInfo(target).isDir());
    QVERIFY(QFile::exists(target + u"/keep.txt"_s));
    // No scratch file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    QCOMPARE(XlsxReport::write(ReportFixtures::emptyObject(), dir.filePath(u"missing/report.xlsx"_s)),
             XlsxReport::Outcome::CannotCreate);
}

void TestXlsxReport::replacesOnlyWithACompleteFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"report.xlsx"_s);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    QCOMPARE(XlsxReport::write(ReportFixtures::classZeroRows(), target), XlsxReport::Outcome::Written);
    bool ok = false;
    XlsxReader::entry(target, u"xl/workbook.xml"_s, &ok);
    QVERIFY(ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"report.xlsx"_s});
    QVERIFY(QFileInfo(target).permissions() & QFile::ReadOther);
}

void TestXlsxReport::libreOfficeComputesTheTotals()
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");
    ReportData d = ReportFixtures::classZeroRows();
    d.rows << ReportFixtures::row(u"Первый"_s, u"11111111111"_s, 1, graphs(1, 2, 0.5, 0.25));
    Written w(d);
    QTemporaryDir out;
    QProcess p;
    // Sheet 2 as CSV, formulas recomputed by LibreOffice itself.
    p.start(office, {u"--headless"_s, u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,2"_s,
                     u"--outdir"_s, out.path(), w.path});
    QVERIFY(p.waitForFinished(180000));
    QDir dir(out.path());
    const QStringList files = dir.entryList({u"*.csv"_s});
    QVERIFY(!files.isEmpty());
    QFile csv(dir.filePath(files.first()));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
    const QStringList grand = lines.at(5).split(QLatin1Char(','));
    QCOMPARE(grand.at(1), u"ВСЕГО"_s);
    // Graph 1: 1 (class I) + 12.3456 (class IV, 4 places) + 0 + 0 (class 0).
    QCOMPARE(grand.at(4).toDouble(), 13.3456);
    // Graph 15 of the class I row computed by the sheet: 1 + 2 - 0.5 = 2.5 (the stored 0 is ignored).
    const QStringList first = lines.at(7).split(QLatin1Char(','));
    QCOMPARE(first.at(0), u"101"_s);
    QCOMPARE(first.at(18).toDouble(), 2.5);
}

QTEST_GUILESS_MAIN(TestXlsxReport)
#include "tst_xlsxreport.moc"
