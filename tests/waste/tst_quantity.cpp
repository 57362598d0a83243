/*
 * Checks that quantities are read, rounded and added as exact decimals rather than as doubles.
 * Typed text goes through Quantity::fromText and NumberText, and stored doubles go through
 * Quantity::fromDouble; both must give the same decimal text. Ties at the rounding digit go to the
 * even neighbour by the decimal digits, and several rows show cases where this differs from
 * rounding the binary value. Further tests cover row posting (applyAnnualPostRules, recalc), table
 * footers, the report check in WasteRules and the ±1e12 limit on grid entry.
 */
#include "NumberText.h"
#include "Quantity.h"
#include "WasteRules.h"
#include "WasteRow.h"
#include "WasteTableData.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using Graphs = QList<QPair<int, double>>;

// Lets a WasteTable value be passed through a QTest data column in gridEntryBeyondTheLimit_data.
Q_DECLARE_METATYPE(WasteTable)

class TestQuantity : public QObject
{
    Q_OBJECT

private slots:
    void readsDigits_data();
    void readsDigits();
    void typedTies_data();
    void typedTies();
    void doublesRoundTrip_data();
    void doublesRoundTrip();
    void doublesReadAsTheirShortestText();
    void sumsIgnoreOrder();
    void tieInTheReportCheck_data();
    void tieInTheReportCheck();
    void beyondTheLimit_data();
    void beyondTheLimit();
    void gridEntryBeyondTheLimit_data();
    void gridEntryBeyondTheLimit();
};

void TestQuantity::readsDigits_data()
{
    // Each row pairs raw cell text with the decimal text that the read Quantity must print: a
    // point as separator and no trailing zeros.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exact"); // empty: refused
    QTest::newRow("comma") << QStringLiteral("1,5") << QStringLiteral("1.5");
    QTest::newRow("point, blanks") << QStringLiteral(" -0.0025 ") << QStringLiteral("-0.0025");
    QTest::newRow("no leading digit") << QStringLiteral(".25") << QStringLiteral("0.25");
    QTest::newRow("no trailing digit") << QStringLiteral("7.") << QStringLiteral("7");
    QTest::newRow("exponent") << QStringLiteral("2,5e3") << QStringLiteral("2500");
    QTest::newRow("negative exponent") << QStringLiteral("25E-4") << QStringLiteral("0.0025");
    QTest::newRow("ten decimals kept") << QStringLiteral("0.1234567891") << QStringLiteral("0.1234567891");
    // Ten decimals are kept, so the eleventh is the rounding digit. A lone 5 there is an exact
    // tie, and the tenth decimal 0 is even, so the result is 0.
    QTest::newRow("eleventh decimal: tie to even") << QStringLiteral("0.00000000005") << QStringLiteral("0");
    // The tenth decimal 1 is odd, so the tie goes up to 2.
    QTest::newRow("eleventh decimal: tie to even up") << QStringLiteral("0.00000000015") << QStringLiteral("0.0000000002");
    // Any nonzero digit after the 5 puts the value above the tie, so it rounds up to one
    // ten-billionth.
    QTest::newRow("eleventh decimal above the tie") << QStringLiteral("0.000000000050001") << QStringLiteral("0.0000000001");
    // Twenty-two significant digits are more than a double keeps. The part after the tenth
    // decimal, 4999, is below the tie, so the value rounds down to ...1234567890 and prints as
    // ...123456789.
    QTest::newRow("many digits, no double involved") << QStringLiteral("123456789012.12345678904999")
                                                     << QStringLiteral("123456789012.123456789");
    QTest::newRow("minus zero") << QStringLiteral("-0,000") << QStringLiteral("0");
    // 1e-400 underflows a double, yet the reading gives 0 instead of refusing it.
    QTest::newRow("underflow is 0") << QStringLiteral("1e-400") << QStringLiteral("0");
    // A comma and a point together are refused; neither is taken as a thousands separator.
    QTest::newRow("both separators") << QStringLiteral("1,000.5") << QString();
    QTest::newRow("two points") << QStringLiteral("1.2.3") << QString();
    QTest::newRow("grouped") << QStringLiteral("1 000") << QString();
    QTest::newRow("bare exponent") << QStringLiteral("1e") << QString();
    QTest::newRow("sign only") << QStringLiteral("-") << QString();
    QTest::newRow("infinity") << QStringLiteral("inf") << QString();
    QTest::newRow("not a number") << QStringLiteral("nan") << QString();
    QTest::newRow("hex") << QStringLiteral("0x10") << QString();
    // Only ASCII digits count, so a lone Arabic-Indic one is refused.
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0661") << QString();
}

// An empty exact column means fromText must return no value. Otherwise the printed text of the
// value is compared.
void TestQuantity::readsDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, exact);
    const std::optional<Quantity> q = Quantity::fromText(text);
    if (exact.isEmpty()) {
        QVERIFY(!q);
        return;
    }
    QVERIFY(q);
    QCOMPARE(q->text(), exact);
}

void TestQuantity::typedTies_data()
{
    // A typed half goes to the even neighbour by its digits. The binary rule (the text read as a double, x 1000)
    // let the double's error decide: "old" is what it gave.
    QTest::addColumn<QString>("typed");
    // stored is the annual graph after posting, rounded to three decimals. report is the report
    // text of the typed value: rounded to three decimals, printed with six.
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("report");
    QTest::addColumn<double>("old");
    QTest::newRow("0.0025 down, was up") << QStringLiteral("0.0025") << 0.002 << QStringLiteral("0.002000") << 0.003;
    QTest::newRow("0.0045 down, as before") << QStringLiteral("0,0045") << 0.004 << QStringLiteral("0.004000") << 0.004;
    QTest::newRow("2.0005 down, was up") << QStringLiteral("2.0005") << 2.0 << QStringLiteral("2.000000") << 2.001;
    // 3333.5 thousandths has the odd 3333 below it, so the tie goes up to 3334.
    QTest::newRow("3.3335 up, was down") << QStringLiteral("3.3335") << 3.334 << QStringLiteral("3.334000") << 3.333;
    // Half a thousandth ties to the even 0.
    QTest::newRow("0.0005 to zero, was up") << QStringLiteral("0,0005") << 0.0 << QStringLiteral("0.000000") << 0.001;
    QTest::newRow("0.0625 down") << QStringLiteral("0.0625") << 0.062 << QStringLiteral("0.062000") << 0.062;
    QTest::newRow("0.1875 up") << QStringLiteral("0.1875") << 0.188 << QStringLiteral("0.188000") << 0.188;
    QTest::newRow("negative -0.0025") << QStringLiteral("-0,0025") << -0.002 << QStringLiteral("-0.002000") << -0.003;
    QTest::newRow("negative -3.3335") << QStringLiteral("-3.3335") << -3.334 << QStringLiteral("-3.334000") << -3.333;
    // A negative tie that rounds to zero is reported without a minus sign.
    QTest::newRow("tiny negative tie is 0") << QStringLiteral("-0.0005") << 0.0 << QStringLiteral("0.000000") << -0.001;
    // One digit in the tenth decimal above the tie is enough to round up.
    QTest::newRow("a ten-billionth above the tie") << QStringLiteral("2.0005000001") << 2.001 << QStringLiteral("2.001000")
                                                   << 2.001;
    QTest::newRow("large, down, was up") << QStringLiteral("987654321.0025") << 987654321.002
                                         << QStringLiteral("987654321.002000") << 987654321.003;
    QTest::newRow("large, up, was down") << QStringLiteral("123456.0015") << 123456.002 << QStringLiteral("123456.002000")
                                         << 123456.001;
}

void TestQuantity::typedTies()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, report);
    QFETCH(double, old);
    // The case is one the binary rule decided as "old" says.
    const long double binary = QString(typed).replace(u',', u'.').toDouble();
    QCOMPARE(double(std::nearbyintl(binary * 1000.0L) / 1000.0L), old);
    // Typed into a cell and posted as an annual row; quarterly rows keep the value as typed.
    const NumberText::Entry entry = NumberText::checkSetText(typed);
    QVERIFY(entry.accepted);
    WasteRow annual;
    // Graphs 2 and 3 both get the typed value. Graph 2 is read back after posting as the rounded
    // stored value.
    annual.setGraph(2, entry.value);
    annual.setGraph(3, entry.value);
    applyAnnualPostRules(annual, 1, 1);
    QCOMPARE(annual.value(2), stored);
    // The annual cell shows the same text for the typed and the rounded value, so rounding at post
    // time changes nothing on screen.
    QCOMPARE(NumberText::annualCellText(entry.value), NumberText::annualCellText(stored));
    QCOMPARE(NumberText::quantityReportText(entry.value), report);
    // normalizeNumberText with true must give the three-decimal text with a comma, built here from
    // the exact Quantity.
    QCOMPARE(NumberText::normalizeNumberText(typed, true), Quantity::fromText(typed)->rounded(3).text().replace(u'.', u','));
    // Graph 15 is the rounded sum of the rounded entries: 2 x stored exactly.
    QCOMPARE(annual.value(15), (Quantity::fromDouble(stored) + Quantity::fromDouble(stored)).toDouble());
    WasteRow quarterly;
    quarterly.setGraph(2, entry.value);
    recalc(quarterly, WasteTable::Quarterly);
    QCOMPARE(quarterly.value(15), entry.value);
}

void TestQuantity::doublesRoundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("short decimal") << 0.0025 << QStringLiteral("0.0025");
    // 0.1 + 0.2 is not the double nearest 0.3. Its shortest text, 0.30000000000000004, still
    // rounds to 0.3 at ten decimals.
    QTest::newRow("binary noise of a sum") << 0.1 + 0.2 << QStringLiteral("0.3");
    // The eleventh digit of one third is 3, so ten threes remain.
    QTest::newRow("third") << 1.0 / 3.0 << QStringLiteral("0.3333333333");
    QTest::newRow("beyond 2^18") << 1234567.891 << QStringLiteral("1234567.891");
    QTest::newRow("the limit") << 1e12 << QStringLiteral("1000000000000");
    // Fifteen significant digits survive the round trip through a double unchanged.
    QTest::newRow("annual limit with decimals") << 999999999999.999 << QStringLiteral("999999999999.999");
    QTest::newRow("negative") << -42.125 << QStringLiteral("-42.125");
    // 1e-20 is far below half of the tenth decimal, so it reads as 0.
    QTest::newRow("tiny") << 1e-20 << QStringLiteral("0");
    // Minus zero prints as 0, and the last check of doublesRoundTrip requires its stored double to
    // lose the sign bit.
    QTest::newRow("minus zero") << -0.0 << QStringLiteral("0");
}

void TestQuantity::doublesRoundTrip()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const Quantity q = Quantity::fromDouble(value);
    QCOMPARE(q.text(), text);
    // The stored double is the one nearest to the decimal, and it reads back as the same decimal.
    QVERIFY(q.toDouble() == text.toDouble()); // bit for bit, not a fuzzy compare
    // Reading the stored double again gives an equal Quantity, so repeated save and load cycles do
    // not drift.
    QCOMPARE(Quantity::fromDouble(q.toDouble()), q);
    // A sign bit is allowed only on nonzero values, so zero always comes back as +0.0.
    QVERIFY(!std::signbit(q.toDouble()) || q.toDouble() != 0.0);
}

void TestQuantity::doublesReadAsTheirShortestText()
{
    // The quick reading of a double must agree with its shortest text read digit by digit, also for doubles next
    // to a half of the tenth decimal and for sums carrying binary noise.
    QRandomGenerator random(14);
    QList<double> values;
    for (int i = 0; i < 100000; ++i) {
        // bounded excludes its upper end, so magnitudes range from 1e-12 to 1e15.
        const double scale = std::pow(10.0, random.bounded(-12, 16));
        values << (random.generateDouble() - 0.5) * scale;
        // The bounds are ±2e15 ten-billionths, so half is a value of magnitude up to 2e5 ending in
        // a 5 at the eleventh decimal. Its two neighbours one ulp away test both sides of that
        // tie.
        const qint64 tenths = random.bounded(qint64(-2'000'000'000'000'000LL), qint64(2'000'000'000'000'000LL));
        const double half = (double(tenths) + 0.5) / 1e10;
        values << half << std::nextafter(half, 0.0) << std::nextafter(half, 1e300);
        // Products of a three-decimal value and an integer from 1 to 14 carry the binary noise
        // that everyday arithmetic produces.
        values << double(random.bounded(1000000)) * 0.001 * double(random.bounded(1, 15));
    }
    for (double v : values) {
        const Quantity read = Quantity::fromDouble(v);
        // FloatingPointShortest as the precision gives the fewest digits that read back as the
        // same double; that text is the reference.
        const Quantity digits = *Quantity::fromText(QString::number(v, 'g', QLocale::FloatingPointShortest));
        if (read != digits)
            QFAIL(qPrintable(QStringLiteral("%1: %2 / %3").arg(v, 0, 'g', 17).arg(read.text(), digits.text())));
    }
}

void TestQuantity::sumsIgnoreOrder()
{
    // Three quarterly values whose exact sum ends in 5 in the fourth decimal: as doubles, (a + b) + c and
    // (c + b) + a land on different sides of the half.
    const double a = 7.7933, b = 1.1138, c = 1.6154;
    // Precondition: the doubles must really disagree by order, or the rest of the test proves
    // nothing.
    QVERIFY(std::round((a + b + c) * 1000) != std::round((c + b + a) * 1000));
    const Quantity forward = Quantity::fromDouble(a) + Quantity::fromDouble(b) + Quantity::fromDouble(c);
    const Quantity backward = Quantity::fromDouble(c) + Quantity::fromDouble(b) + Quantity::fromDouble(a);
    // Quantity addition is exact, so 7.7933 + 1.1138 + 1.6154 gives 10.5225 in either order.
    QCOMPARE(forward, backward);
    QCOMPARE(forward.text(), QStringLiteral("10.5225"));
    // 10522.5 thousandths is a tie, and it goes to the even 10522.
    QVERIFY(forward.rounded(3).toDouble() == 10.522);

    // The footers of a table add its rows the same way.
    QList<WasteRow> rows;
    // Each value goes into graph 2 of its own class 4 row.
    for (double v : {a, b, c}) {
        WasteRow r;
        r.dangerClass = 4;
        r.setGraph(2, v);
        rows << r;
    }
    // The footers must not change when the same rows are added in reverse order.
    const WasteFooters down = WasteFooters::compute(rows);
    std::reverse(rows.begin(), rows.end());
    QCOMPARE(WasteFooters::compute(rows), down);
    // The annual footer text rounds to three decimals with a comma, while the quarterly cell text
    // keeps all four decimals of the exact sum.
    QCOMPARE(NumberText::annualFooterText(down.sum(3, 2)), QStringLiteral("10,522"));
    QCOMPARE(NumberText::quarterlyCellText(down.sum(WasteFooters::TotalRow, 2)), QStringLiteral("10,5225"));
}

void TestQuantity::tieInTheReportCheck_data()
{
    // Graph 3, graph 4 and graph 15 of an annual row as a statement may leave them (not yet rounded).
    QTest::addColumn<double>("g3");
    QTest::addColumn<double>("g4");
    QTest::addColumn<double>("g15");
    QTest::addColumn<bool>("refused");
    // -0.0005 ties to 0.000, which is not negative, so it passes. -0.0015 ties to -0.002 and is
    // refused.
    QTest::newRow("graph 15 of -0.0005 is 0.000") << 0.0 << 0.0 << -0.0005 << false;
    QTest::newRow("graph 15 of -0.0015 is -0.002") << 0.0 << 0.0 << -0.0015 << true;
    // 2.0005 rounds to 2.000, equal to graph 3. 2.0015 rounds to 2.002, above graph 3's 2.001, so
    // that row is refused.
    QTest::newRow("graph 4 of 2.0005 equals graph 3 of 2") << 2.0 << 2.0005 << 0.0 << false;
    QTest::newRow("graph 4 of 2.0015 above graph 3 of 2.001") << 2.001 << 2.0015 << 0.0 << true;
    QTest::newRow("both round to 1.000") << 1.0004 << 1.0001 << 0.0 << false;
    // Graph 3 of 1.0015 ties up to 1.002, so graph 4 of 1.002 is not above it.
    QTest::newRow("graph 3 tie up to the even 1.002") << 1.0015 << 1.002 << 0.0 << false;
}

void TestQuantity::tieInTheReportCheck()
{
    QFETCH(double, g3);
    QFETCH(double, g4);
    QFETCH(double, g15);
    QFETCH(bool, refused);
    WasteRow row;
    row.dangerClass = 4;
    row.setGraph(3, g3);
    row.setGraph(4, g4);
    row.setGraph(15, g15);
    // Per the rows, the check compares values rounded to three decimals: graph 4 above graph 3, or
    // graph 15 below zero, is refused.
    QCOMPARE(WasteRules::breaksGraph3Or15(row), refused);
    // The red cells of the annual table follow the same rule.
    QCOMPARE(WasteRules::isInvalidCell(row, 4) || WasteRules::isInvalidCell(row, 15), refused);
    // Against a NULL graph 3 (an imported row) neither finds anything.
    row.setGraph(3, std::nullopt);
    // Graph 15 is set back to 0 so that only graph 4 against the NULL graph 3 is tested.
    row.setGraph(15, 0.0);
    QVERIFY(!WasteRules::breaksGraph3Or15(row));
    QVERIFY(!WasteRules::isInvalidCell(row, 4));
}

void TestQuantity::beyondTheLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the limit") << QStringLiteral("1000000000000") << true;
    QTest::newRow("minus the limit") << QStringLiteral("-1e12") << true;
    // 4e-11 over the limit is below half of the tenth decimal, so the value reads as exactly 1e12
    // and is accepted.
    QTest::newRow("a ten-billionth more rounds to the limit") << QStringLiteral("1000000000000,00000000004") << true;
    // A ten-thousandth survives the ten-decimal rounding, so the value is beyond the limit.
    QTest::newRow("just beyond") << QStringLiteral("1000000000000.0001") << false;
    QTest::newRow("1e13") << QStringLiteral("1e13") << false;
    QTest::newRow("1e308") << QStringLiteral("1e308") << false;
    // 1e400 overflows a double, yet it is refused as over the limit, not as unreadable text.
    QTest::newRow("too large for a double") << QStringLiteral("1e400") << false;
    // A hundred nines fit in a double but are far above 1e12.
    QTest::newRow("a hundred digits") << QString(100, u'9') << false;
}

void TestQuantity::beyondTheLimit()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const NumberText::Entry entry = NumberText::checkSetText(typed);
    QCOMPARE(entry.accepted, accepted);
    // overLimit tells this refusal apart from unreadable text, since every row here reads.
    QCOMPARE(entry.overLimit, !accepted);
    // fromText gives a value for every row, even 1e400, and its double stays finite.
    QVERIFY(std::isfinite(Quantity::fromText(typed)->toDouble()));
    // Whatever a database holds, infinity included, reads as beyond the limit and stays finite.
    for (double stored : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        QVERIFY(!Quantity::fromDouble(stored).isWithinLimit());
        QVERIFY(std::isfinite(Quantity::fromDouble(stored).toDouble()));
    }
}

void TestQuantity::gridEntryBeyondTheLimit_data()
{
    QTest::addColumn<WasteTable>("table");
    QTest::addColumn<Graphs>("row");
    QTest::addColumn<int>("graph");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refusedGraph"); // 0: taken
    QTest::newRow("typed beyond") << WasteTable::Annual << Graphs{{2, 5}} << 2 << QStringLiteral("2e12") << 2;
    // Per these rows, graph 15 takes graphs 1 and 2: 6e11 + 6e11 is 1.2e12, beyond the limit, so
    // the refusal names graph 15. With 5e11 + 5e11 it lands on 1e12 and is taken.
    QTest::newRow("annual graph 15 beyond") << WasteTable::Annual << Graphs{{1, 6e11}} << 2 << QStringLiteral("6e11") << 15;
    QTest::newRow("annual graph 15 at the limit") << WasteTable::Annual << Graphs{{1, 5e11}} << 2 << QStringLiteral("5e11") << 0;
    // In a quarterly row, 9e11 in graph 13 plus 2e11 typed into graph 14 puts graph 12 beyond.
    QTest::newRow("quarterly graph 12 beyond") << WasteTable::Quarterly << Graphs{{13, 9e11}} << 14 << QStringLiteral("2e11") << 12;
    // The row starts with graph 15 beyond at 1.2e12, and 3e11 in graph 5 brings it back within, so
    // the entry is taken.
    QTest::newRow("balance back within") << WasteTable::Annual << Graphs{{1, 6e11}, {2, 6e11}} << 5 << QStringLiteral("3e11") << 0;
}

void TestQuantity::gridEntryBeyondTheLimit()
{
    QFETCH(WasteTable, table);
    QFETCH(Graphs, row);
    QFETCH(int, graph);
    QFETCH(QString, typed);
    QFETCH(int, refusedGraph);
    // A local subclass makes setRows callable from the test and keeps the table constructor.
    struct Table : WasteTableData
    {
        using WasteTableData::WasteTableData;
        using WasteTableData::setRows;
    } data(table);
    WasteRow r;
    for (const auto &[g, v] : row)
        r.setGraph(g, v);
    data.setRows({r});
    // The row is copied before the entry so the test can check that a refusal leaves it unchanged.
    const WasteRow before = data.row(0);
    QString refusal;
    // enterText returns true when the entry is taken. On refusal it fills refusal with
    // beyondLimitText for the graph that would go beyond.
    QCOMPARE(data.enterText(0, graph, typed, &refusal), refusedGraph == 0);
    if (refusedGraph) {
        QCOMPARE(refusal, beyondLimitText(refusedGraph));
        QCOMPARE(data.row(0), before);
    } else {
        QVERIFY(refusal.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestQuantity)
#include "tst_quantity.moc"
