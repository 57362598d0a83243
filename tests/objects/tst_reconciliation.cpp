/*
 * Checks the reconciliation of a year's annual waste table against the previous year's closing
 * stock and against the sums of its quarterly rows. Each case fills a fresh YearFixture, runs
 * Reconciliation::run and compares the differences, flattened to text lines by lines(), with an
 * expected list; anyDifference must agree with whether that list is empty. Further cases build the
 * annual table with AnnualBuild and expect nothing until a value is edited, and check that a part
 * lacking its other side is marked skipped instead of reported.
 */
#include "AnnualBuild.h"
#include "Reconciliation.h"
#include "ScriptedMessenger.h"
#include "YearFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using G = YearFixture::Graphs;
using Setup = std::function<void(YearFixture &)>;

// Waste codes shared by the cases; in the expected lists Paper's lines come before Glass's.
const QString Paper = QStringLiteral("40512202605");
const QString Glass = QStringLiteral("45110100205");

// Differences as "kind|code|class|name|graph|value|other", absent sides empty, in the order they are listed.
QStringList lines(const Reconciliation::Result &r)
{
    QStringList out;
    // An absent side prints as an empty field: "…|1|2|" has no other side, "…|1||0.7" has no value
    // for this year.
    const auto text = [](const std::optional<Quantity> &q) { return q ? q->text() : QString(); };
    for (const Reconciliation::Difference &d : r.differences)
        out << QStringList{Reconciliation::kindName(d.kind), d.fkko, QString::number(d.dangerClass), d.name, QString::number(d.graph),
                           text(d.value), text(d.other)}
                   .join(QLatin1Char('|'));
    return out;
}

// Adds the year 2016, which the cases rely on being taken as the year before the fixture's own.
int previousYear(YearFixture &f)
{
    return f.addYear(2016);
}

} // namespace

// Lets a std::function setup be passed as a QTest data column.
Q_DECLARE_METATYPE(Setup)

class TestReconciliation : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
    void builtAndNotEditedShowsNothing_data();
    void builtAndNotEditedShowsNothing();
    void skippedParts_data();
    void skippedParts();
};

void TestReconciliation::differences_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    // Year to year: graph 1 of this year (all objects) against graph 15 of the previous year (all objects).
    QTest::newRow("opening differs from last closing") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 4, {{15, 3.0}}, u"бумага"_s);
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 2.5}}, u"бумага"_s);
    }) << QStringList{u"year|40512202605|4|бумага|1|2.5|3"_s};
    // Sums run over all objects: 1.25 + 1.75 matches last year's 3.
    QTest::newRow("sums over objects agree") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 4, {{15, 3.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 1.25}});
        f.annualRow(f.yearId, f.object(f.yearId, u"B"_s), Paper, 4, {{1, 1.75}});
    }) << QStringList{};
    // A gap of 0.0005 is within tolerance and the next row's 0.0006 is not, so the limit lies
    // between them.
    QTest::newRow("within half a kilogram") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 4, {{15, 1.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 1.0005}});
    }) << QStringList{};
    QTest::newRow("just beyond half a kilogram") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 4, {{15, 1.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 1.0006}});
    }) << QStringList{u"year|40512202605|4|отход|1|1.0006|1"_s};
    // Zero stock on either side is dropped: last year's Paper class 5 and this year's Glass class
    // 4 make no line, while the remaining Paper and Glass rows each have one side only.
    QTest::newRow("stock only this year, only last year, zero stock left out") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Glass, 5, {{15, 0.7}});
        f.annualRow(prev, f.object(prev, u"B"_s), Paper, 5, {{15, 0.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 2.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Glass, 4, {{1, 0.0}});
    }) << QStringList{u"year|40512202605|4|отход|1|2|"_s, u"year|45110100205|5|отход|1||0.7"_s};
    // Code and class together name a waste, so class 4 and class 5 of the same code each stand
    // alone.
    QTest::newRow("another class is another waste") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 5, {{15, 1.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 1.0}});
    }) << QStringList{u"year|40512202605|4|отход|1|1|"_s, u"year|40512202605|5|отход|1||1"_s};
    // Names take no part in the year comparison.
    QTest::newRow("a name differs, code and class agree") << Setup([](YearFixture &f) {
        const int prev = previousYear(f);
        f.annualRow(prev, f.object(prev, u"A"_s), Paper, 4, {{15, 1.0}}, u"бумага"_s);
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 1.0}}, u"бумага офисная"_s);
    }) << QStringList{};

    // Annual table against the quarters: by code, name and class; graphs 2..14.
    QTest::newRow("an entered graph edited after the build") << Setup([](YearFixture &f) {
        f.quarterRow(1, 0, Paper, u"бумага"_s, 4, {{2, 1.0}, {5, 0.5}});
        f.quarterRow(3, 0, Paper, u"бумага"_s, 4, {{2, 2.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{2, 3.5}, {5, 0.5}, {15, 3.0}}, u"бумага"_s);
    }) << QStringList{u"quarters|40512202605|4|бумага|2|3.5|3"_s};
    // Both graphs 7 and 8 differ, and the lines follow graph order.
    QTest::newRow("a transfer edited: its part and the computed total") << Setup([](YearFixture &f) {
        f.quarterRow(1, 0, Paper, u"бумага"_s, 4, {{2, 2.0}, {8, 1.0}, {7, 1.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{2, 2.0}, {8, 1.25}, {7, 1.25}}, u"бумага"_s);
    }) << QStringList{u"quarters|40512202605|4|бумага|7|1.25|1"_s, u"quarters|40512202605|4|бумага|8|1.25|1"_s};
    // Annual rows without quarterly counterparts are reported with an empty other side; a row with
    // no values at all appears once, as graph 0 with value 0.
    QTest::newRow("a row added by hand to the annual table") << Setup([](YearFixture &f) {
        f.quarterRow(1, 0, Paper, u"бумага"_s, 4, {{2, 1.0}});
        const int object = f.object(f.yearId, u"A"_s);
        f.annualRow(f.yearId, object, Paper, 4, {{2, 1.0}}, u"бумага"_s);
        f.annualRow(f.yearId, object, Glass, 5, {{3, 0.25}, {6, 0.25}}, u"стекло"_s);
        f.annualRow(f.yearId, object, Glass, 4, {}, u"пустой"_s);
    }) << QStringList{u"quarters|45110100205|4|пустой|0|0|"_s, u"quarters|45110100205|5|стекло|3|0.25|"_s,
                      u"quarters|45110100205|5|стекло|6|0.25|"_s};
    // Quarterly rows are matched by name too, so the second name has no annual row and its graphs
    // show with an empty value side.
    QTest::newRow("a quarterly row missing from the annual table") << Setup([](YearFixture &f) {
        f.quarterRow(2, 0, Paper, u"бумага"_s, 4, {{2, 1.0}});
        f.quarterRow(2, 0, Paper, u"бумага картон"_s, 4, {{14, 0.125}, {12, 0.125}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{2, 1.0}}, u"бумага"_s);
    }) << QStringList{u"quarters|40512202605|4|бумага картон|12||0.125"_s, u"quarters|40512202605|4|бумага картон|14||0.125"_s};
    // Three quarters of 0.1 and one of 0.2 must sum to exactly the annual 0.5.
    QTest::newRow("sums of binary fractions are exact") << Setup([](YearFixture &f) {
        for (int q = 1; q <= 3; ++q)
            f.quarterRow(q, 0, Paper, u"бумага"_s, 4, {{2, 0.1}});
        f.quarterRow(4, 0, Paper, u"бумага"_s, 4, {{2, 0.2}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{2, 0.5}}, u"бумага"_s);
    }) << QStringList{};
    // Trailing blanks in code and name are ignored when matching, and a NULL quantity counts as no
    // value.
    QTest::newRow("trailing blanks and NULL quantities") << Setup([](YearFixture &f) {
        f.quarterRow(1, 0, Paper + u"  "_s, u"бумага "_s, 4, {{2, QVariant()}, {3, 1.0}});
        f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{3, 1.0}}, u"бумага"_s);
    }) << QStringList{};
}

void TestReconciliation::differences()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    YearFixture f;
    setup(f);
    // anyDifference must be true just when run lists something.
    QCOMPARE(lines(Reconciliation::run(*f.dm, f.yearId)), expected);
    QCOMPARE(Reconciliation::anyDifference(*f.dm, f.yearId), !expected.isEmpty());
}

void TestReconciliation::builtAndNotEditedShowsNothing_data()
{
    QTest::addColumn<AnnualBuild::Split>("split");
    QTest::newRow("split") << AnnualBuild::Split::Yes;
    QTest::newRow("not split") << AnnualBuild::Split::No;
}

// Quarterly values keep more than 3 decimals, so the split and the whole build round different sums: each must
// still reconcile with the quarters, and an edit after either must show.
void TestReconciliation::builtAndNotEditedShowsNothing()
{
    QFETCH(AnnualBuild::Split, split);
    YearFixture f;
    // Three objects for the quarterly rows, the third repeating the first one's name and address.
    const int north = f.objectNv(1, 1, u"Север"_s, u"ул. Северная"_s);
    const int south = f.objectNv(2, 2, u"Юг"_s, u"ул. Южная"_s);
    const int northAgain = f.objectNv(3, 1, u"Север"_s, u"ул. Северная"_s);
    f.quarterRow(1, north, Paper, u"бумага"_s, 4, {{2, 0.0004}, {8, 0.0004}, {9, 1.2344}, {13, 0.3334}});
    f.quarterRow(2, south, Paper, u"бумага"_s, 4, {{2, 0.0004}, {8, 0.0004}, {9, 1.2344}, {14, 0.3334}});
    f.quarterRow(3, northAgain, Paper, u"бумага"_s, 4, {{2, 1.0000}, {5, 0.25}});
    f.quarterRow(4, 0, Paper, u"бумага"_s, 4, {{2, 0.0004}, {10, 2.0}});
    f.quarterRow(4, 0, Glass, u"стекло"_s, 5, {{3, 7.1235}, {4, 7.1235}, {11, 0.0005}});
    ScriptedMessenger m(true);
    // The build must complete before the annual table is reconciled.
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId, split).outcome, AnnualBuild::Outcome::Built);

    const Reconciliation::Result r = Reconciliation::run(*f.dm, f.yearId);
    // No previous year exists, so the year part is skipped while the quarters part runs.
    QVERIFY(r.yearSkipped);
    QVERIFY(!r.quartersSkipped);
    QCOMPARE(lines(r), QStringList{});

    // Raising the Glass row to 7.125 shows as graph 3 against the quarterly 7.1235, printed as
    // 7.124; the gap of 0.001 exceeds the tolerance.
    Sql::exec(f.db(), QStringLiteral("update \"2TP\" set GARBAGEFROMOTHERORGTOTAL = 7.125 where FKKO = ?"), {Glass});
    QCOMPARE(lines(Reconciliation::run(*f.dm, f.yearId)), QStringList{u"quarters|45110100205|5|стекло|3|7.125|7.124"_s});
}

void TestReconciliation::skippedParts_data()
{
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("quarterly");
    QTest::newRow("neither") << false << false;
    QTest::newRow("previous year only") << true << false;
    QTest::newRow("quarterly rows only") << false << true;
}

// A part without its other side is skipped, not reported as every row differing.
void TestReconciliation::skippedParts()
{
    QFETCH(bool, previous);
    QFETCH(bool, quarterly);
    YearFixture f;
    f.addYear(2018); // the next year is not the previous one
    if (previous)
        previousYear(f);
    if (quarterly)
        f.quarterRow(1, 0, Paper, u"отход"_s, 4, {{2, 1.0}});
    // Graph 1 is zero, so an empty previous year leaves no stock to report, and graph 2 matches
    // the optional quarterly row.
    f.annualRow(f.yearId, f.object(f.yearId, u"A"_s), Paper, 4, {{1, 0.0}, {2, 1.0}});
    const Reconciliation::Result r = Reconciliation::run(*f.dm, f.yearId);
    // Each part is skipped exactly when its other side is missing.
    QCOMPARE(r.yearSkipped, !previous);
    QCOMPARE(r.quartersSkipped, !quarterly);
    QCOMPARE(lines(r), QStringList{});

    // With the other side there, the hand-kept table does differ.
    if (!quarterly) {
        // A quarterly row under another code leaves both it and the annual Paper row without a
        // counterpart, so differences appear.
        f.quarterRow(1, 0, Glass, u"отход"_s, 4, {{2, 1.0}});
        QVERIFY(!Reconciliation::run(*f.dm, f.yearId).quartersSkipped);
        QVERIFY(Reconciliation::anyDifference(*f.dm, f.yearId));
    }
}

QTEST_GUILESS_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
