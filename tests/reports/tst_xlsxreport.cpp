/*
 * Tests for XlsxReport::write. Most cases build a ReportData from ReportFixtures, write it into a
 * temporary folder through Written, read it back with XlsxReader, and check sheet names, cell
 * values, formulas, styles, row heights and page setup. Other cases cover how the target file is
 * replaced: a failed write leaves the target and its folder untouched, a finished write replaces
 * the old file, and stale scratch files are removed unless another process holds a lock on them.
 * When soffice and pdftotext are installed, two cases let LibreOffice recompute the formulas into
 * CSV and print the workbook to PDF, then check the totals and where printed words fall on the
 * pages.
 */
#include "ReportFixtures.h"
#include "XlsxReader.h"
#include "XlsxReport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>

#include <sys/file.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the 15 graph values of a row with only graphs 1, 2, 8, 13 and 15 settable and the rest
// zero; graph n lands at index n-1 and so in sheet column E+n-1 (graph 8 in L, graph 13 in Q,
// graph 15 in S).
std::array<double, 15> graphs(double g1, double g2 = 0, double g8 = 0, double g13 = 0, double g15 = 0)
{
    return {g1, g2, 0, 0, 0, 0, 0, g8, 0, 0, 0, 0, g13, 0, g15};
}

// Writes `data` into a fresh folder and reads it back.
struct Written
{
    // Owns the folder, which is removed with it, so path and book are usable only while this
    // Written lives.
    QTemporaryDir dir;
    QString path;
    XlsxReport::Outcome outcome;
    // Stays null unless outcome is Written; the tests dereference it directly, so each of them
    // relies on the write succeeding.
    std::unique_ptr<XlsxReader> book;

    explicit Written(const ReportData &data)
    {
        path = dir.filePath(u"report.xlsx"_s);
        outcome = XlsxReport::write(data, path);
        if (outcome == XlsxReport::Outcome::Written)
            book = std::make_unique<XlsxReader>(path);
    }
};

// Fewest lines a wrapped text can take in a cell `widthPoints` wide: even narrow letters are half an em wide.
int fewestLines(const QString &text, double widthPoints, double fontPoints)
{
    // Lower bound only, e.g. 100 letters at 8 pt take at least 100 * 4 = 400 pt, so a 200 pt wide
    // cell needs ceil(2.0) = 2 lines.
    return int(std::ceil(text.size() * 0.5 * fontPoints / widthPoints));
}

// A long name from distinct words, the first and the last easy to find on a printed page.
QString longText(const QString &first, int words, const QString &last)
{
    // Each middle word carries its own number (longText("A", 2, "Z") gives "A содержащие1
    // содержащие2 Z"), so no word repeats and only first and last need to be unique on the page.
    QStringList parts{first};
    for (int i = 1; i <= words; ++i)
        parts << u"содержащие%1"_s.arg(i);
    parts << last;
    return parts.join(QLatin1Char(' '));
}

// A word printed on a page of a PDF, top-down coordinates in points.
struct PrintedWord
{
    int page;
    double left, top, right, bottom;
    QString text;
};

// The workbook printed by LibreOffice, each word with its page and place (poppler's pdftotext -bbox).
QList<PrintedWord> printed(const QString &office, const QString &pdftotext, const QString &workbook, const QString &outDir)
{
    // Returns an empty list when either tool runs past its timeout, and callers treat that as a
    // failure.
    QProcess convert;
    // A profile of its own, so that a LibreOffice already running elsewhere does not take the job.
    const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath(u"profile"_s)).toString();
    convert.start(office, {u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s, u"pdf"_s,
                           u"--outdir"_s, outDir, workbook});
    if (!convert.waitForFinished(180000))
        return {};
    // LibreOffice names the PDF after the workbook's base name inside outDir, so two workbooks
    // converted into one folder need different base names.
    const QString pdf = QDir(outDir).filePath(QFileInfo(workbook).completeBaseName() + u".pdf"_s);
    QProcess text;
    // "-" sends the bounding-box output to standard output, which is read once the process
    // finishes.
    text.start(pdftotext, {u"-bbox"_s, pdf, u"-"_s});
    if (!text.waitForFinished(60000))
        return {};
    QList<PrintedWord> words;
    // Starts at 0 and is raised on each page tag, so words on the first page get page 1.
    int page = 0;
    // Expects one word element per line with the attributes in this order; a line that doesn't
    // match, or a word with markup inside, is skipped.
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    for (const QString &line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.contains(u"<page "_s))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch())
            words << PrintedWord{page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble(), m.captured(5)};
    }
    return words;
}

// Returns the first word equal to text; pdftotext splits at blanks, so only single words can be
// found.
std::optional<PrintedWord> find(const QList<PrintedWord> &words, const QString &text)
{
    for (const PrintedWord &w : words)
        if (w.text == text)
            return w;
    return std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test case, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestXlsxReport : public QObject
{
    Q_OBJECT

private slots:
    void sheetsInOrderAndTitlePage();
    void emptyObjectHasFiveZeroTotals();
    void classBlocksAndFormulas();
    void classZeroRowsFollowClassFive();
    void numberFormatsFontsAndBorders();
    void supplementAndDateLine_data();
    void supplementAndDateLine();
    void failureKeepsTheOldFile();
    void replacesOnlyWithACompleteFile();
    void libreOfficeComputesTheTotals();
    void titlePageWrapsLongTexts_data();
    void titlePageWrapsLongTexts();
    void titlePageFitsTheWidthAtFullSize();
    void rowsGrowWithTheirNames();
    void staleScratchFilesAreCleared();
    void longestTargetNameWorks();
    void libreOfficePrintsReadablePages();
};

void TestXlsxReport::sheetsInOrderAndTitlePage()
{
    Written w(ReportFixtures::emptyObject());
    QCOMPARE(w.outcome, XlsxReport::Outcome::Written);
    const XlsxReader &b = *w.book;
    // Four sheets in this order, and only the fourth is hidden and empty.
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
    // The OKVED text appears on the title page exactly as entered, odd commas and blanks included,
    // unlike the split list the XML report uses.
    QCOMPARE(b.cell(0, u"H37"_s).value, u"01.11, 01.12 ,,01.13"_s);
    QCOMPARE(b.cell(0, u"J37"_s).value, u"28701000001"_s);
    // Row 5 heads columns A to D with letters and E to S with graph numbers 1 to 15; row 6 is the
    // grand total with code 1.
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
            // An empty class total is a plain 0, not a formula, and only the grand total in row 6
            // sums them.
            QVERIFY(c.formula.isEmpty());
            QCOMPARE(c.number(), 0.0);
        }
    }
    // Nothing is written below the class V total when there are no rows.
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

    // A class with rows sums them with SUM over its block; a class without rows has no formula,
    // and E6 adds the five total rows wherever they fall.
    QCOMPARE(a("E7").formula, u"SUM(E8:E9)"_s);
    QCOMPARE(a("E7").number(), 1 + 1.2346);
    QCOMPARE(a("E11").formula, u"SUM(E12:E12)"_s);
    QCOMPARE(a("E6").formula, u"E7+E10+E11+E13+E14"_s);
    // Graph 7 (K) is the sum of graphs 8 to 11 (L..O), and graph 12 (P) is the sum of graphs 13
    // and 14 (Q, R).
    QCOMPARE(a("K8").formula, u"SUM(L8:O8)"_s);
    QCOMPARE(a("K8").number(), 0.5);
    QCOMPARE(a("P8").formula, u"SUM(Q8:R8)"_s);
    QCOMPARE(a("P8").number(), 0.25);
    // Graph 15 is recomputed: 1 + 2 + 0 - 0 - 0 - 0.5 - 0 = 2.5, and the stored 99 is ignored.
    QCOMPARE(a("S8").formula, u"E8+F8+G8-I8-J8-K8-R8"_s);
    QCOMPARE(a("S8").number(), 2.5);
    QCOMPARE(a("E9").number(), 1.2346);
    QCOMPARE(a("D8").number(), 1.0);
    // A code without a leading zero is stored as a number.
    QCOMPARE(a("C8").number(), 11111111111.0);
}

void TestXlsxReport::classZeroRowsFollowClassFive()
{
    ReportData d = ReportFixtures::emptyObject();
    // Class-0 rows go after the class V total and count toward it: rows 13 and 14 get codes 501
    // and 502, and class I's one row makes class V's total land at row 12.
    d.rows << ReportFixtures::row(u"Без класса"_s, u"00000000000"_s, 0, graphs(1.23456))
           << ReportFixtures::row(u"Первый"_s, u"11111111111"_s, 1, graphs(1.23456))
           << ReportFixtures::row(u"Класс не указан"_s, u"99999999999"_s, 0, graphs(2));
    // An empty hazard class counts as class 0.
    d.rows.last().dangerClass.reset();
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
    QCOMPARE(a("A14").number(), 502.0);
    QCOMPARE(a("B14").value, u"Класс не указан"_s);
    QCOMPARE(a("D14").number(), 0.0);
    QCOMPARE(a("E12").formula, u"SUM(E13:E14)"_s);
    // 1.23456 + 2 = 3.23456, summing both class-0 rows into class V.
    QCOMPARE(a("E12").number(), 3.23456);
    QCOMPARE(a("E6").formula, u"E7+E9+E10+E11+E12"_s);
}

void TestXlsxReport::numberFormatsFontsAndBorders()
{
    ReportData d = ReportFixtures::classZeroRows();
    Written w(d);
    const XlsxReader &b = *w.book;
    const auto style = [&](const char *ref) { return b.style(b.cell(1, QString::fromLatin1(ref))); };
    for (const char *ref : {"E7", "E11", "K11", "S12", "S13"}) {
        // Value cells of totals and rows share one style: three decimals, 8 pt Arial Cyr, and a
        // border.
        QCOMPARE(style(ref).numberFormat, u"0.000"_s);
        QCOMPARE(style(ref).font, u"Arial Cyr"_s);
        QCOMPARE(style(ref).size, 8.0);
        QVERIFY(style(ref).border);
    }
    QVERIFY(style("A7").bold);
    QCOMPARE(style("A7").horizontal, u"center"_s);
    QCOMPARE(style("A7").vertical, u"top"_s);
    // Class total names print at 9 pt, and the names of waste rows at 8 pt.
    QCOMPARE(style("B7").size, 9.0);
    QCOMPARE(style("B11").size, 8.0);
    // The "0" format prints an 11-digit code whole, with no decimals or exponent.
    QCOMPARE(style("C11").numberFormat, u"0"_s);
    QCOMPARE(b.cell(1, u"C11"_s).number(), 73310001724.0);
    // From the heading down to the row after the last written one (L = 14 here).
    for (const char *ref : {"C4", "C5", "C15"})
        QCOMPARE(style(ref).numberFormat, u"0"_s);
    QCOMPARE(b.cell(1, u"C5"_s).value, u"В"_s);
    QVERIFY(style("C4").border);
    // Only column C gets the code format below the table; B15 keeps the default.
    QCOMPARE(style("B15").numberFormat, u"General"_s);
    QVERIFY(style("D12").border);
}

void TestXlsxReport::supplementAndDateLine_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    // The month follows the day, so it takes the genitive: «5» марта 2017 г.
    QTest::newRow("5 March 2017") << QDate(2017, 3, 5) << u"5"_s << u"марта"_s << u"17"_s;
    QTest::newRow("1 May 2020") << QDate(2020, 5, 1) << u"1"_s << u"мая"_s << u"20"_s;
    QTest::newRow("31 December 2005") << QDate(2005, 12, 31) << u"31"_s << u"декабря"_s << u"05"_s;
    // The no-date row also drops burialArea, which is why Q4 becomes empty in that case.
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
    // ✓ lies outside Windows-1251 and comes back as "?" in J15.
    d.year.compiledFormName = u"Петрова ✓ А. С."_s;
    if (!date.isValid())
        d.year.burialArea.reset();
    Written w(d);
    const XlsxReader &b = *w.book;
    // The sheet keeps the fraction and the sign (2.9 and -2.9), whereas countText in the XML
    // report cuts them to whole numbers.
    QCOMPARE(b.cell(2, u"J2"_s).number(), 2.9);
    // The label of J2 is longer than the room before it: it wraps in two lines instead of running under the value.
    QVERIFY(b.sheet(2).merged.contains(u"B2:I2"_s));
    QVERIFY(b.style(b.cell(2, u"B2"_s)).wrap);
    // Two lines of 9 pt text at 1.15 line spacing need 2 * 9 * 1.15 = 20.7 pt.
    QVERIFY(b.sheet(2).rowHeight(2) >= 2 * 9 * 1.15);
    QCOMPARE(b.cell(2, u"W3"_s).number(), -2.9);
    // A figure never entered stays an empty cell.
    QCOMPARE(b.cell(2, u"Q4"_s).value, date.isValid() ? u"12.5"_s : QString());
    QCOMPARE(b.cell(2, u"F15"_s).value, u"Эколог"_s);
    QCOMPARE(b.cell(2, u"J15"_s).value, u"Петрова ? А. С."_s);
    QCOMPARE(b.cell(2, u"F18"_s).value, u"(4822) 32-10-05"_s);
    QCOMPARE(b.cell(2, u"J18"_s).value, u"«"_s);
    QCOMPARE(b.cell(2, u"L18"_s).value, u"»"_s);
    // The year line reads "20", then the two-digit year in R18, then " год".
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

    // A missing parent folder gives the same outcome as an unreplaceable target.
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
    // Reading xl/workbook.xml from the target proves it is now a complete zip workbook and not the
    // old bytes.
    XlsxReader::entry(target, u"xl/workbook.xml"_s, &ok);
    QVERIFY(ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"report.xlsx"_s});
    // The replaced file must be readable by other users.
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

void TestXlsxReport::titlePageWrapsLongTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("okved");
    // Whether rows 27, 29 and 37 are expected to get an explicit height; short texts leave them at
    // the default.
    QTest::addColumn<bool>("tall");
    QTest::newRow("short texts keep their rows") << u"ООО Ромашка"_s << u"ул. Ленина, 1"_s << u"01.11"_s << false;
    QTest::newRow("150 characters")
        << u"Общество с ограниченной ответственностью «Тверское производственное объединение по переработке вторичного сырья и обращению с отходами»"_s
        << u"Промышленная зона «Восточная», проезд Энергетиков, строение 14, корпус 2, помещение 7 (территория бывшего завода)"_s
        << u"38.11, 38.12, 38.21, 38.22, 38.32, 46.77, 49.41"_s << true;
    // Words without blanks still have to wrap, since they are far wider than their cells.
    QTest::newRow("one word longer than the cell")
        << u"ОбществоСОграниченнойОтветственностьюТверскоеПроизводственноеОбъединениеПоПереработкеВторичногоСырья"_s
        << u"ПромышленнаяЗона«Восточная»ПроездЭнергетиковСтроение14Корпус2Помещение7ТерриторияБывшегоЗавода"_s
        << u"38.11,38.12,38.21,38.22,38.32,46.77"_s << true;
}

void TestXlsxReport::titlePageWrapsLongTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, street);
    QFETCH(QString, okved);
    QFETCH(bool, tall);
    ReportData d = ReportFixtures::emptyObject();
    d.org.name = name;
    d.year.street = street;
    d.year.okved = okved;
    Written w(d);
    const XlsxReader &b = *w.book;
    const XlsxReader::Sheet &title = b.sheet(0);
    // The merged range, its anchor cell, its row, and its first and last column counted from 1
    // (I=9 to M=13).
    struct Place
    {
        const char *range, *cell;
        int row, firstColumn, lastColumn;
    };
    // Name, address and OKVED wrap inside merged ranges of the form's width; their rows grow with the text.
    for (const Place &p : {Place{"I27:M27", "I27", 27, 9, 13}, Place{"E29:M29", "E29", 29, 5, 13},
                           Place{"H37:I37", "H37", 37, 8, 9}}) {
        QVERIFY2(title.merged.contains(QString::fromLatin1(p.range)), p.range);
        const XlsxReader::Cell c = b.cell(0, QString::fromLatin1(p.cell));
        const XlsxReader::Style style = b.style(c);
        QVERIFY2(style.wrap, p.cell);
        const double width = title.widthPoints(p.firstColumn, p.lastColumn);
        const int lines = fewestLines(c.value, width, style.size);
        // For example, 150 letters at 10 pt in a 300 pt wide range need ceil(150 * 5 / 300) = 3
        // lines, so the row must be at least 34.5 pt tall.
        QVERIFY2(title.rowHeight(p.row) >= lines * style.size * 1.15,
                 qPrintable(u"%1: %2 pt for %3 lines"_s.arg(QString::fromLatin1(p.cell)).arg(title.rowHeight(p.row)).arg(lines)));
    }
    QCOMPARE(title.rowHeights.contains(27), tall);
    QCOMPARE(title.rowHeights.contains(29), tall);
    QCOMPARE(title.rowHeights.contains(37), tall);
    // The name only has to start the cell, since the cell may carry more after it, as the short
    // form in parentheses in the first test shows.
    QVERIFY(b.cell(0, u"I27"_s).value.startsWith(name));
}

void TestXlsxReport::titlePageFitsTheWidthAtFullSize()
{
    ReportData d = ReportFixtures::emptyObject();
    // A 300-letter name, to check that long text makes rows taller rather than shrinking the page.
    d.org.name = QString(300, QChar(u'Ж'));
    Written w(d);
    const XlsxReader::Sheet &title = w.book->sheet(0);
    QCOMPARE(title.pageSetup.value(u"orientation"_s), u"portrait"_s);
    // paperSize 9 is A4 in the spreadsheet format, and 595 pt below is its width.
    QCOMPARE(title.pageSetup.value(u"paperSize"_s), u"9"_s);
    // Fitted across one page only: the height never shrinks the print.
    QCOMPARE(title.pageSetup.value(u"fitToPage"_s), u"1"_s);
    // fitToWidth counts as 1 when it is absent, hence the default given to value().
    QCOMPARE(title.pageSetup.value(u"fitToWidth"_s, u"1"_s), u"1"_s);
    QCOMPARE(title.pageSetup.value(u"fitToHeight"_s), u"0"_s);
    // A..M fit an A4 page across between its margins, so fitting needs no shrinking either.
    const double margins = (title.pageSetup.value(u"marginLeft"_s).toDouble()
                            + title.pageSetup.value(u"marginRight"_s).toDouble()) * 72;
    QVERIFY2(title.widthPoints(1, 13) <= 595 - margins, qPrintable(QString::number(title.widthPoints(1, 13))));
    // Nothing lies right of M to widen what is printed.
    for (auto it = title.cells.cbegin(); it != title.cells.cend(); ++it)
        QVERIFY2(it.key().at(0) <= QLatin1Char('M') && it.key().at(1).isDigit(), qPrintable(it.key()));
}

void TestXlsxReport::rowsGrowWithTheirNames()
{
    ReportData d = ReportFixtures::emptyObject();
    const QString medium = longText(u"Отходы"_s, 14, u"конец"_s);
    const QString longest = longText(u"Отходы"_s, 40, u"конец"_s);
    // Rows land at 8, 9 and 10 under class I's total in row 7, and the class-0 row at 15 after the
    // class V total in row 14.
    d.rows << ReportFixtures::row(u"Лампы ртутные"_s, u"47110101521"_s, 1, graphs(1))
           << ReportFixtures::row(medium, u"47110101522"_s, 1, graphs(1))
           << ReportFixtures::row(longest, u"47110101523"_s, 1, graphs(1))
           << ReportFixtures::row(longest, u"00000000001"_s, 0, graphs(1));
    Written w(d);
    const XlsxReader &b = *w.book;
    const XlsxReader::Sheet &table = b.sheet(1);
    // Column B holds the names; 8 below is the point size of a waste row's name.
    const double width = table.widthPoints(2, 2);
    QVERIFY(b.style(b.cell(1, u"B9"_s)).wrap);
    // A short name leaves its row at the default height.
    QVERIFY(!table.rowHeights.contains(8));
    for (const int row : {9, 10, 15}) {
        const QString name = b.cell(1, u"B%1"_s.arg(row)).value;
        const int lines = fewestLines(name, width, 8);
        QVERIFY2(lines >= 2, qPrintable(name));
        QVERIFY2(table.rowHeight(row) >= lines * 8 * 1.15, qPrintable(u"row %1: %2 pt"_s.arg(row).arg(table.rowHeight(row))));
    }
    // The 40-word name needs more height than the 14-word one.
    QVERIFY(table.rowHeight(10) > table.rowHeight(9));
    // Class totals keep the default height.
    QVERIFY(!table.rowHeights.contains(7));
    QVERIFY(!table.rowHeights.contains(14));
}

void TestXlsxReport::staleScratchFilesAreCleared()
{
    QTemporaryDir dir;
    const auto make = [&](const QString &name) {
        QFile f(dir.filePath(name));
        // The content starts like a zip but is cut short, as a killed write would leave it.
        return f.open(QIODevice::WriteOnly) && f.write("PK partial") > 0;
    };
    // Left by writes that were killed, by this version and by the earlier one.
    QVERIFY(make(u".k2tp-Ab12Cd.part"_s));
    QVERIFY(make(u".отчет.xlsx.Xy34Zw.part"_s));
    // Not ours.
    QVERIFY(make(u"notes.part"_s));
    // Eight letters after the prefix, not six like the removed names, so this one stays.
    QVERIFY(make(u".k2tp-settings.part"_s));
    // Another write still holds its scratch file: it stays.
    QVERIFY(make(u".k2tp-Held01.part"_s));
    QFile held(dir.filePath(u".k2tp-Held01.part"_s));
    QVERIFY(held.open(QIODevice::ReadOnly));
    // held keeps its exclusive lock until the test ends, so the write finds this file locked and
    // must leave it.
    QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    QCOMPARE(XlsxReport::write(ReportFixtures::emptyObject(), dir.filePath(u"report.xlsx"_s)), XlsxReport::Outcome::Written);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{u".k2tp-Held01.part"_s, u".k2tp-settings.part"_s, u"notes.part"_s, u"report.xlsx"_s}));
}

void TestXlsxReport::longestTargetNameWorks()
{
    QTemporaryDir dir;
    // 250 bytes of UTF-8 with the extension: a name every common file system takes.
    const QString name = QString(122, QChar(u'ф')) + u"12345.xlsx"_s;
    QCOMPARE(name.toUtf8().size(), 254);
    const QString shorter = name.mid(2);
    QCOMPARE(shorter.toUtf8().size(), 250);
    for (const QString &n : {shorter, name}) {
        const QString target = dir.filePath(n);
        QCOMPARE(XlsxReport::write(ReportFixtures::emptyObject(), target), XlsxReport::Outcome::Written);
        QCOMPARE(XlsxReader(target).sheets().size(), 4);
    }
    // Both targets exist and no scratch file is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

void TestXlsxReport::libreOfficePrintsReadablePages()
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (office.isEmpty() || pdftotext.isEmpty())
        QSKIP("LibreOffice or pdftotext is not installed (apt-get install libreoffice-calc-nogui poppler-utils)");
    // Column widths count digits of the workbook's default font, Calibri; without Carlito, its metric twin,
    // LibreOffice measures them with a wider stand-in and prints every sheet smaller.
    QProcess fonts;
    fonts.start(u"fc-list"_s, {u":family=Carlito"_s});
    if (!fonts.waitForFinished(30000) || fonts.readAllStandardOutput().trimmed().isEmpty())
        QSKIP("The Carlito font is not installed (apt-get install fonts-crosextra-carlito)");

    ReportData plain = ReportFixtures::emptyObject();
    plain.rows << ReportFixtures::row(u"Лампы ртутные"_s, u"47110101521"_s, 1, graphs(1));
    ReportData filled = plain;
    filled.org.name = longText(u"Начало"_s, 12, u"Окончание"_s);
    filled.year.street = longText(u"Улица"_s, 10, u"Дом"_s);
    filled.year.okved = u"38.11, 38.12, 38.21, 38.22, 38.32, 46.77, 49.41"_s;
    filled.rows.clear();
    filled.rows << ReportFixtures::row(longText(u"Первый"_s, 20, u"последний"_s), u"47110101521"_s, 1, graphs(1))
                << ReportFixtures::row(longText(u"Второй"_s, 30, u"хвост"_s), u"47110101522"_s, 1, graphs(1))
                << ReportFixtures::row(u"Третий"_s, u"47110101523"_s, 1, graphs(1));

    QTemporaryDir out;
    Written a(plain), b(filled);
    // Both Written objects write report.xlsx, so copies with distinct names keep the two PDFs in
    // out from overwriting each other.
    QVERIFY(QFile::copy(a.path, out.filePath(u"plain.xlsx"_s)));
    QVERIFY(QFile::copy(b.path, out.filePath(u"filled.xlsx"_s)));
    const QList<PrintedWord> plainWords = printed(office, pdftotext, out.filePath(u"plain.xlsx"_s), out.path());
    const QList<PrintedWord> words = printed(office, pdftotext, out.filePath(u"filled.xlsx"_s), out.path());
    QVERIFY(!plainWords.isEmpty() && !words.isEmpty());

    // The whole title page, long texts included, is on page 1, printed at the size of a short name's page.
    for (const QString &w : {u"Начало"_s, u"Окончание"_s, u"Улица"_s, u"Дом"_s, u"49.41"_s, u"0609013"_s}) {
        const std::optional<PrintedWord> word = find(words, w);
        QVERIFY2(word && word->page == 1, qPrintable(w));
    }
    const std::optional<PrintedWord> label = find(words, u"Наименование"_s);
    const std::optional<PrintedWord> plainLabel = find(plainWords, u"Наименование"_s);
    QVERIFY(label && plainLabel);
    // "Наименование" is 69.4 points wide in 10-point Arial (and in Liberation Sans, its stand-in).
    const double scale = (label->right - label->left) / 69.4, plainScale = (plainLabel->right - plainLabel->left) / 69.4;
    // Long texts may shrink the print by at most 3% compared with the plain workbook, and either
    // way it must stay at 90% or more of full size.
    QVERIFY2(scale >= 0.97 * plainScale, qPrintable(u"%1 against %2"_s.arg(scale).arg(plainScale)));
    QVERIFY2(scale >= 0.9, qPrintable(u"printed at %1"_s.arg(scale)));

    // Each wrapped waste name stays within its row: its last line ends above the next row's number.
    const auto rowOf = [&](const QString &number) { return find(words, number); };
    for (const auto &[first, last, row, next] :
         {std::tuple{u"Первый"_s, u"последний"_s, u"101"_s, u"102"_s}, std::tuple{u"Второй"_s, u"хвост"_s, u"102"_s, u"103"_s}}) {
        const std::optional<PrintedWord> a = find(words, first), z = find(words, last), top = rowOf(row),
                                         below = rowOf(next);
        QVERIFY2(a && z && top && below, qPrintable(first));
        QCOMPARE(a->page, top->page);
        // A 1 pt tolerance covers rounding in the bounding boxes.
        QVERIFY2(a->top >= top->top - 1, qPrintable(u"%1 starts at %2, its row at %3"_s.arg(first).arg(a->top).arg(top->top)));
        QVERIFY2(z->bottom <= below->top + 1,
                 qPrintable(u"%1 ends at %2, the next row starts at %3"_s.arg(last).arg(z->bottom).arg(below->top)));
    }
}

// Runs the test slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestXlsxReport)
#include "tst_xlsxreport.moc"
