/*
 * Unit tests for the row-level waste rules: rounding to a fixed number of decimals, recalculating
 * the computed graphs 7, 12 and 15 for annual and quarterly tables, the post rules, graph column
 * metadata, parsing and formatting of number text, cell validity and colouring, and danger-class
 * editing. Most slots come in pairs, where the `_data` slot fills a QTest table and the matching
 * slot fetches each row and checks it. The `rowWith` helper builds rows with only the listed
 * graphs set, so the unset graphs stay null. Several checks also require that a zero result is
 * plain +0, not -0.
 */
#include "NumberText.h"
#include "WasteRules.h"
#include "WasteRow.h"

#include <QTest>

#include <cmath>

using Graphs = QList<QPair<int, double>>;

// Lets `WasteTable` be a QTest data column; `QFETCH` and `addColumn` need the type known to the
// meta-type system.
Q_DECLARE_METATYPE(WasteTable)

namespace {

// Builds a fresh row with only the listed graphs set. Every other graph stays unset, which the
// null-keeping checks below depend on.
WasteRow rowWith(const Graphs &values)
{
    WasteRow row;
    for (const auto &[graph, value] : values)
        row.setGraph(graph, value);
    return row;
}

} // namespace

// QTest runs each private slot; a slot ending in `_data` supplies the rows for the slot with the
// same name without that suffix.
class TestWasteRow : public QObject
{
    Q_OBJECT

private slots:
    void roundDecimals_data();
    void roundDecimals();
    void recalcBalance_data();
    void recalcBalance();
    void annualPostRoundsEnteredQuantities_data();
    void annualPostRoundsEnteredQuantities();
    void annualPostFillsEmptyFields();
    void quarterlyPostKeepsQuantities();
    void graphNames();
    void checkSetText_data();
    void checkSetText();
    void normalizeNumberText_data();
    void normalizeNumberText();
    void quantityReportText_data();
    void quantityReportText();
    void displayTexts_data();
    void displayTexts();
    void invalidCells_data();
    void invalidCells();
    void cellBackground();
    void dangerClassEditing_data();
    void dangerClassEditing();
    void burialFigures();
};

void TestWasteRow::roundDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // 0.0625 is exactly halfway between 0.062 and 0.063 and goes to the even last digit, 2. In the
    // same way 0.1875 goes up to 0.188.
    QTest::newRow("half goes down to even") << 0.0625 << 3 << 0.062;
    QTest::newRow("half goes up to even") << 0.1875 << 3 << 0.188;
    QTest::newRow("negative half to even") << -0.0625 << 3 << -0.062;
    QTest::newRow("plain") << 1.0008 << 3 << 1.001;
    // The double nearest 0.0005 lies just above the half, but the half is decided by the digits.
    QTest::newRow("half by the digits") << 0.0005 << 3 << 0.0;
    // A negative value that rounds away must come back as +0.0; the sign check in `roundDecimals`
    // enforces this.
    QTest::newRow("tiny negative gives plain zero") << -0.0001 << 3 << 0.0;
    QTest::newRow("ten decimals") << 0.12345678904 << 10 << 0.123456789;
}

void TestWasteRow::roundDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const double r = ::roundDecimals(value, decimals);
    QCOMPARE(r, expected);
    // `QCOMPARE` treats -0.0 as equal to 0.0, so only this `signbit` check rejects a negative zero
    // result.
    QVERIFY(!std::signbit(r) || r != 0.0);
}

void TestWasteRow::recalcBalance_data()
{
    QTest::addColumn<WasteTable>("table");
    QTest::addColumn<Graphs>("input");
    QTest::addColumn<double>("g7");
    QTest::addColumn<double>("g12");
    QTest::addColumn<double>("g15");

    // Graph 7 is 1.0004 + 0.0004 = 1.0008, rounded to 1.001 before it is subtracted, so graph 15 =
    // 2 - 1.001 = 0.999 rather than 2 - 1.0008.
    QTest::newRow("annual: graph 7 rounded before it enters 15")
        << WasteTable::Annual << Graphs{{1, 2}, {8, 1.0004}, {11, 0.0004}} << 1.001 << 0.0 << 0.999;
    QTest::newRow("annual: storage on own objects stays in stock")
        << WasteTable::Annual << Graphs{{1, 5}, {13, 2}} << 0.0 << 2.0 << 5.0;
    QTest::newRow("annual: burial leaves the stock")
        << WasteTable::Annual << Graphs{{1, 5}, {13, 2}, {14, 1}} << 0.0 << 3.0 << 4.0;
    QTest::newRow("annual: graph 4 is no part of the balance")
        << WasteTable::Annual << Graphs{{3, 3}, {4, 5}} << 0.0 << 0.0 << 3.0;
    // Traced: graph 7 = 3+4+5+6 (graphs 8 to 11) = 18; graph 12 = 7+8 (graphs 13, 14) = 15; graph
    // 15 = 10+20+30 - 1 - 2 - 18 - 8 = 31. Graph 13 adds to graph 12 but is not subtracted from
    // the stock, while graph 14 is subtracted.
    QTest::newRow("annual: every term")
        << WasteTable::Annual
        << Graphs{{1, 10}, {2, 20}, {3, 30}, {5, 1}, {6, 2}, {8, 3}, {9, 4}, {10, 5}, {11, 6}, {13, 7}, {14, 8}}
        << 18.0 << 15.0 << 31.0;
    // Values stored in graphs 7, 12 and 15 are recomputed from the entered graphs, all unset here,
    // so they are not carried over.
    QTest::newRow("annual: stale computed graphs are replaced")
        << WasteTable::Annual << Graphs{{7, 99}, {12, 99}, {15, 99}} << 0.0 << 0.0 << 0.0;
    QTest::newRow("annual: negative stock is kept")
        << WasteTable::Annual << Graphs{{1, 1}, {5, 3}} << 0.0 << 0.0 << -2.0;
    // Plain double arithmetic gives 0.1 + 0.2 - 0.3 a small nonzero result, so an exact 0.0 shows
    // that the quarterly balance is not summed naively in double.
    QTest::newRow("quarterly: 0.1 + 0.2 - 0.3 is exactly 0")
        << WasteTable::Quarterly << Graphs{{1, 0.1}, {2, 0.2}, {5, 0.3}} << 0.0 << 0.0 << 0.0;
    // Graph 7 must compare equal to the double 0.3, which 0.1 + 0.2 in double arithmetic does not
    // produce. Graph 15 = -(0.3 + 0.2) = -0.5.
    QTest::newRow("quarterly: graphs 7 and 12 keep the exact sum")
        << WasteTable::Quarterly << Graphs{{8, 0.1}, {9, 0.2}, {13, 0.1}, {14, 0.2}} << 0.3 << 0.3
        << -0.5;
    // Quarterly keeps full precision: graph 7 = 0.1875 and graph 15 = 0.0625 - 0.1875 = -0.125,
    // where annual would round to 0.188.
    QTest::newRow("quarterly: no 3-decimal rounding")
        << WasteTable::Quarterly << Graphs{{2, 0.0625}, {8, 0.1875}} << 0.1875 << 0.0 << -0.125;
}

void TestWasteRow::recalcBalance()
{
    QFETCH(WasteTable, table);
    QFETCH(Graphs, input);
    QFETCH(double, g7);
    QFETCH(double, g12);
    QFETCH(double, g15);
    WasteRow row = rowWith(input);
    const WasteRow before = row;
    recalc(row, table);
    QCOMPARE(row.value(7), g7);
    QCOMPARE(row.value(12), g12);
    QCOMPARE(row.value(15), g15);
    // `recalc` writes only the computed graphs; each entered graph, set or unset, must match the
    // copy taken before.
    for (int g : WasteGraph::entered())
        QCOMPARE(row.graph(g), before.graph(g));
    QVERIFY(isBalanced(row, table));
}

void TestWasteRow::annualPostRoundsEnteredQuantities_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("stored");
    // The annual post rounds every entered graph half to even at three decimals; the quarterly
    // rows below must keep the typed value unchanged.
    QTest::newRow("0.0625") << 0.0625 << 0.062;
    QTest::newRow("0.1875") << 0.1875 << 0.188;
    QTest::newRow("1.0004") << 1.0004 << 1.0;
    QTest::newRow("many digits") << 123.456789 << 123.457;
    QTest::newRow("negative") << -2.0625 << -2.062;
    QTest::newRow("large") << 1234567.8916 << 1234567.892;
}

void TestWasteRow::annualPostRoundsEnteredQuantities()
{
    QFETCH(double, typed);
    QFETCH(double, stored);
    WasteRow annual;
    WasteRow quarterly;
    for (int g : WasteGraph::entered()) {
        annual.setGraph(g, typed);
        quarterly.setGraph(g, typed);
    }
    applyAnnualPostRules(annual, 1, 2);
    // `false` here is the non-import path; the quarterly bulk-import case is covered separately.
    applyQuarterlyPostRules(quarterly, false);
    for (int g : WasteGraph::entered()) {
        QCOMPARE(annual.value(g), stored);
        QCOMPARE(quarterly.value(g), typed);
    }
    QVERIFY(isBalanced(annual, WasteTable::Annual));
    // Graphs 8 to 11 all hold `stored`, so graph 7 is four times it, rounded. For 0.062 that is
    // 0.248; the product is formed in `long double`.
    QCOMPARE(annual.value(7), round3(4.0L * stored));
}

void TestWasteRow::annualPostFillsEmptyFields()
{
    WasteRow row;
    row.setGraph(2, 3.0);
    // Only graph 2 is set, so the post must fill in the identity fields, the danger class and
    // every graph.
    applyAnnualPostRules(row, 7, 9);
    QCOMPARE(row.orgId, 7);
    QCOMPARE(row.yearId, 9);
    QCOMPARE(row.dangerClass, std::optional<int>(0));
    for (int g = 1; g <= WasteGraph::Count; ++g)
        QVERIFY2(row.graph(g).has_value(), qPrintable(WasteGraph::column(g)));
    // Graph 15 = 0 + 3 (graph 2) with every other term filled as zero.
    QCOMPARE(row.value(15), 3.0);

    // Fields the row already holds are kept; the arguments only fill what is missing.
    WasteRow owned;
    owned.orgId = 1;
    owned.yearId = 2;
    owned.dangerClass = 4;
    applyAnnualPostRules(owned, 7, 9);
    QCOMPARE(owned.orgId, 1);
    QCOMPARE(owned.yearId, 2);
    QCOMPARE(owned.dangerClass, std::optional<int>(4));
}

void TestWasteRow::quarterlyPostKeepsQuantities()
{
    WasteRow row;
    row.setGraph(2, 1.5);
    // The non-import quarterly post leaves unset entered graphs null but still computes graph 15
    // from graph 2.
    applyQuarterlyPostRules(row, false);
    QVERIFY(!row.graph(1).has_value());
    QVERIFY(!row.graph(8).has_value());
    QCOMPARE(row.value(15), 1.5);

    // Bulk import: nothing computed until the import recalculates.
    WasteRow imported;
    imported.setGraph(2, 1.5);
    applyQuarterlyPostRules(imported, true);
    QVERIFY(!imported.graph(15).has_value());
}

void TestWasteRow::graphNames()
{
    // There are 15 graph columns, of which 12 are entered; the other three (7, 12, 15) are
    // computed. `fromColumn` matches names regardless of case and returns 0 for a column that is
    // not a graph.
    QCOMPARE(WasteGraph::columns().size(), 15);
    QCOMPARE(WasteGraph::column(1), QStringLiteral("GARBAGEONSTARTPERIOD"));
    QCOMPARE(WasteGraph::column(15), QStringLiteral("GARBAGEONENDPERIOD"));
    QCOMPARE(WasteGraph::fromColumn(QStringLiteral("GarbageOnOwnObjectsToBurial")), 14);
    QCOMPARE(WasteGraph::fromColumn(QStringLiteral("NAME")), 0);
    QCOMPARE(WasteGraph::entered().size(), 12);
    // Typability depends on the table: graph 1 can be typed only in the annual table, and graph 7
    // in neither shown case.
    QVERIFY(!WasteGraph::isTypable(7, WasteTable::Annual));
    QVERIFY(!WasteGraph::isTypable(1, WasteTable::Quarterly));
    QVERIFY(WasteGraph::isTypable(1, WasteTable::Annual));
    QVERIFY(WasteGraph::isTypable(4, WasteTable::Quarterly));
    // A caption is the heading text, then `|`, then the graph number; the annual graph 15 caption
    // keeps a blank before the bar.
    QCOMPARE(WasteGraph::caption(15, WasteTable::Annual), QStringLiteral("Наличие на предприятии на конец отчетного года |15"));
    QCOMPARE(WasteGraph::caption(2, WasteTable::Quarterly), QStringLiteral("Образование отходов за отчетный квартал|2"));
}

void TestWasteRow::checkSetText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    // Both comma and point are accepted as the decimal separator, and empty text counts as zero.
    QTest::newRow("comma") << QStringLiteral("1,5") << true << 1.5;
    QTest::newRow("point") << QStringLiteral("1.5") << true << 1.5;
    QTest::newRow("small") << QStringLiteral("0,0625") << true << 0.0625;
    QTest::newRow("empty gives zero") << QString() << true << 0.0;
    QTest::newRow("minus zero") << QStringLiteral("-0") << true << 0.0;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true << 1000.0;
    QTest::newRow("negative") << QStringLiteral("-2,25") << true << -2.25;
    QTest::newRow("surrounding blanks") << QStringLiteral(" 7 ") << true << 7.0;
    // Any digit grouping is refused, whether by blank, no-break space or comma before a point. Two
    // separators, non-finite words and an out-of-range exponent are refused too.
    QTest::newRow("grouped by a blank") << QStringLiteral("1 000,5") << false << 0.0;
    QTest::newRow("grouped by no-break space") << QStringLiteral("1\u00A0000,5") << false << 0.0;
    QTest::newRow("grouped by comma") << QStringLiteral("1,000.5") << false << 0.0;
    QTest::newRow("both separators") << QStringLiteral("1,5.2") << false << 0.0;
    QTest::newRow("two commas") << QStringLiteral("1,5,2") << false << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("overflow") << QStringLiteral("1e400") << false << 0.0;
}

void TestWasteRow::checkSetText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const NumberText::Entry entry = NumberText::checkSetText(text);
    QCOMPARE(entry.accepted, accepted);
    if (accepted) {
        QCOMPARE(entry.value, value);
        // `-0` is accepted, but its value must be stored as +0.
        QVERIFY(!std::signbit(entry.value) || entry.value != 0.0);
    }
}

void TestWasteRow::normalizeNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundTo3");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty") << QString() << false << QStringLiteral("0") << true;
    QTest::newRow("empty rounded") << QString() << true << QStringLiteral("0") << true;
    // The returned text always uses a comma. With `roundTo3` it is rounded half to even and
    // trimmed to the shortest form, so "2,5000" becomes "2,5".
    QTest::newRow("point becomes comma") << QStringLiteral("1.5") << false << QStringLiteral("1,5") << true;
    QTest::newRow("comma stays") << QStringLiteral("1,5") << false << QStringLiteral("1,5") << true;
    QTest::newRow("rounded half to even") << QStringLiteral("0.0625") << true << QStringLiteral("0,062") << true;
    QTest::newRow("rounded half up to even") << QStringLiteral("0,1875") << true << QStringLiteral("0,188") << true;
    QTest::newRow("shortest text") << QStringLiteral("2,5000") << true << QStringLiteral("2,5") << true;
    QTest::newRow("whole") << QStringLiteral("12") << true << QStringLiteral("12") << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true << QStringLiteral("1000") << true;
    // On a refused text the input comes back unchanged and the flag is set to false.
    QTest::newRow("both separators") << QStringLiteral("1,000.5") << true << QStringLiteral("1,000.5") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << true << QStringLiteral("abc") << false;
}

void TestWasteRow::normalizeNumberText()
{
    QFETCH(QString, text);
    QFETCH(bool, roundTo3);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    // The flag starts as the opposite of the expected result, so the check fails if
    // `normalizeNumberText` never writes it.
    bool converted = !ok;
    QCOMPARE(NumberText::normalizeNumberText(text, roundTo3, &converted), expected);
    QCOMPARE(converted, ok);
}

void TestWasteRow::quantityReportText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Report text has six decimals, a point separator and no grouping, after three-decimal
    // half-to-even rounding: 0.0625 gives "0.062000".
    QTest::newRow("12.5") << QVariant(12.5) << QStringLiteral("12.500000");
    QTest::newRow("zero") << QVariant(0.0) << QStringLiteral("0.000000");
    // A null double variant formats as zero.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << QStringLiteral("0.000000");
    QTest::newRow("half to even") << QVariant(0.0625) << QStringLiteral("0.062000");
    QTest::newRow("no grouping") << QVariant(1234567.8916) << QStringLiteral("1234567.892000");
    QTest::newRow("negative") << QVariant(-3.25) << QStringLiteral("-3.250000");
    // -0.0001 rounds to zero and is printed without a minus sign.
    QTest::newRow("tiny negative") << QVariant(-0.0001) << QStringLiteral("0.000000");
}

void TestWasteRow::quantityReportText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::quantityReportText(value), expected);
    // `reportNumberText` turns a comma-separated entry into point form.
    QCOMPARE(NumberText::reportNumberText(QStringLiteral("1,5")), QStringLiteral("1.5"));
}

void TestWasteRow::displayTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("annualCell");
    QTest::addColumn<QString>("annualFooter");
    QTest::addColumn<QString>("quarterlyCell");
    // Converts readable blanks into U+00A0 no-break spaces, which the annual footer uses as its
    // group separator.
    const auto grouped = [](QString text) { return text.replace(u' ', QChar(0x00A0)); };
    // The annual cell is fixed to three decimals with no grouping, the annual footer adds
    // grouping, and the quarterly cell is the shortest exact text.
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,000") << QStringLiteral("0,000") << QStringLiteral("0");
    QTest::newRow("fraction") << 0.0625 << QStringLiteral("0,062") << QStringLiteral("0,062") << QStringLiteral("0,0625");
    QTest::newRow("grouped total") << 1234567.891 << QStringLiteral("1234567,891")
                                   << grouped(QStringLiteral("1 234 567,891")) << QStringLiteral("1234567,891");
    // The footer keeps only about ten significant digits, so 12345678901.5 appears as 12 345 678
    // 900,000, while both cells keep every digit.
    QTest::newRow("ten significant digits") << 12345678901.5 << QStringLiteral("12345678901,500")
                                            << grouped(QStringLiteral("12 345 678 900,000")) << QStringLiteral("12345678901,5");
    QTest::newRow("negative") << -1234.5 << QStringLiteral("-1234,500") << grouped(QStringLiteral("-1 234,500"))
                              << QStringLiteral("-1234,5");
    // 0.1 + 0.2 in double is slightly above 0.3, but every form still shows 0,3.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << QStringLiteral("0,300") << QStringLiteral("0,300") << QStringLiteral("0,3");
    QTest::newRow("tiny") << 1e-20 << QStringLiteral("0,000") << QStringLiteral("0,000") << QStringLiteral("0");
}

void TestWasteRow::displayTexts()
{
    QFETCH(double, value);
    QFETCH(QString, annualCell);
    QFETCH(QString, annualFooter);
    QFETCH(QString, quarterlyCell);
    QCOMPARE(NumberText::annualCellText(value), annualCell);
    QCOMPARE(NumberText::annualFooterText(value), annualFooter);
    QCOMPARE(NumberText::quarterlyCellText(value), quarterlyCell);
    // Null values: the annual footer shows "0,000", the annual cell shows empty text and the
    // quarterly footer shows "0". Set values in the quarterly footer format like the quarterly
    // cell.
    QCOMPARE(NumberText::annualFooterText(std::nullopt), QStringLiteral("0,000"));
    QCOMPARE(NumberText::annualCellText(std::nullopt), QString());
    QCOMPARE(NumberText::quarterlyFooterText(std::nullopt), QStringLiteral("0"));
    QCOMPARE(NumberText::quarterlyFooterText(value), quarterlyCell);
}

void TestWasteRow::invalidCells_data()
{
    QTest::addColumn<Graphs>("graphs");
    QTest::addColumn<std::optional<int>>("dangerClass");
    QTest::addColumn<QList<int>>("red");
    using C = std::optional<int>;
    // The danger class is invalid when it is 0 or missing. Graph 4 is invalid when it exceeds
    // graph 3.
    QTest::newRow("valid") << Graphs{{3, 5}, {4, 5}} << C(4) << QList<int>{};
    QTest::newRow("class 0") << Graphs{} << C(0) << QList<int>{WasteColumn::DangerClass};
    QTest::newRow("no class") << Graphs{} << C() << QList<int>{WasteColumn::DangerClass};
    QTest::newRow("import above receipt") << Graphs{{3, 3}, {4, 5}} << C(1) << QList<int>{4};
    // Computed graphs are flagged for any negative value, even -0.001; a negative entered graph is
    // not flagged.
    QTest::newRow("negative computed graphs") << Graphs{{7, -1}, {12, -0.001}, {15, -2}} << C(2) << QList<int>{7, 12, 15};
    QTest::newRow("negative entered graph is not painted") << Graphs{{2, -1}} << C(3) << QList<int>{};
}

void TestWasteRow::invalidCells()
{
    QFETCH(Graphs, graphs);
    QFETCH(std::optional<int>, dangerClass);
    QFETCH(QList<int>, red);
    WasteRow row = rowWith(graphs);
    row.dangerClass = dangerClass;
    // Walks the name, code and class columns and all 15 graphs, so each column outside `red` must
    // also be reported valid.
    for (int column : {WasteColumn::Name, WasteColumn::Fkko, WasteColumn::DangerClass, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        QCOMPARE(WasteRules::isInvalidCell(row, column), red.contains(column));
}

void TestWasteRow::cellBackground()
{
    WasteRow red;
    red.dangerClass = 0;
    const int cls = WasteColumn::DangerClass;
    // With the first flag set, the class cell (invalid here, since the class is 0) and the name
    // cell get the same colour. That flag therefore wins over validity.
    QCOMPARE(WasteRules::cellBackground(red, cls, true, false, false, false), std::optional<unsigned>(0xCCE0F7));
    QCOMPARE(WasteRules::cellBackground(red, WasteColumn::Name, true, false, false, false), std::optional<unsigned>(0xCCE0F7));
    // The last three flags change which colour the invalid class cell gets; graph 2, which is
    // valid here, gets no colour under the same flags.
    QCOMPARE(WasteRules::cellBackground(red, cls, false, false, false, true), std::optional<unsigned>(0xFF8080));
    QCOMPARE(WasteRules::cellBackground(red, cls, false, true, false, true), std::optional<unsigned>(0xFF9999));
    QCOMPARE(WasteRules::cellBackground(red, cls, false, true, true, true), std::optional<unsigned>(0xFF8080));
    QCOMPARE(WasteRules::cellBackground(red, cls, false, true, false, false), std::optional<unsigned>(0xFF8080));
    QCOMPARE(WasteRules::cellBackground(red, 2, false, true, false, true), std::nullopt);
}

void TestWasteRow::dangerClassEditing_data()
{
    QTest::addColumn<QString>("fkko");
    QTest::addColumn<bool>("classEditable");
    // The class is locked when the code's last digit is nonzero, and editable when it ends in 0. A
    // null code locks the class, while an empty but non-null code leaves it editable.
    QTest::newRow("code ends in 3") << QStringLiteral("11101301493") << false;
    QTest::newRow("code ends in 0") << QStringLiteral("11101301490") << true;
    QTest::newRow("no code") << QString() << false;
    QTest::newRow("empty code") << QStringLiteral("") << true;
}

void TestWasteRow::dangerClassEditing()
{
    QFETCH(QString, fkko);
    QFETCH(bool, classEditable);
    WasteRow row;
    row.fkko = fkko;
    QCOMPARE(WasteRules::updateDangerClassEditing(WasteColumn::DangerClass, row), classEditable);
    // Columns other than the danger class are always reported editable.
    QVERIFY(WasteRules::updateDangerClassEditing(2, row));
    QVERIFY(WasteRules::updateDangerClassEditing(WasteColumn::Name, row));
    // The own list follows its own setting.
    QCOMPARE(WasteRules::ownClassEditable(fkko, false), classEditable || fkko.isNull());
    QVERIFY(WasteRules::ownClassEditable(fkko, true));
}

void TestWasteRow::burialFigures()
{
    using WasteRules::isBurialNotStandardInvalid;
    // Equal figures are valid and a smaller first figure is not. A null first figure against a set
    // second one is invalid, and a null second figure is not.
    QVERIFY(!isBurialNotStandardInvalid(QVariant(3.0), QVariant(3.0)));
    QVERIFY(isBurialNotStandardInvalid(QVariant(2.0), QVariant(3.0)));
    QVERIFY(isBurialNotStandardInvalid(QVariant(QMetaType(QMetaType::Double)), QVariant(1.0)));
    QVERIFY(!isBurialNotStandardInvalid(QVariant(1.0), QVariant(QMetaType(QMetaType::Double))));
    // The class is read from the code's last digit; a code that is not all digits fails, and a
    // null code yields no class.
    QCOMPARE(WasteRules::classFromCode(QStringLiteral("11101301494")).dangerClass, std::optional<int>(4));
    QVERIFY(!WasteRules::classFromCode(QStringLiteral("123X")).ok);
    QVERIFY(!WasteRules::classFromCode(QString()).dangerClass);
}

// Generates a `main` that runs the class under a `QCoreApplication`, so no GUI is needed.
QTEST_GUILESS_MAIN(TestWasteRow)
#include "tst_wasterow.moc"
