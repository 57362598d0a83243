/*
 * Integration tests that drive `AnnualTable` and `QuarterlyTable` against a database prepared by
 * `WasteFixture`. They cover loading and rebalancing stored annual rows, whole-organization versus
 * single-object views, group captions and footer sums, typing and posting cells, refusal messages,
 * confirmed deletion, and switching or clearing quarters. Each test builds its own fixture.
 * `f.stored` reads a row back from the database, so in-memory rows can be compared with what was
 * written. The fixture's messenger records each message, and `script` queues the answers it gives
 * to confirmation questions in order.
 */
#include "AnnualTable.h"
#include "QuarterlyTable.h"
#include "WasteFixture.h"
#include "WasteMessages.h"
#include "WasteRules.h"

#include <QTest>

using Graphs = QList<QPair<int, double>>;

// Each slot builds a fresh `WasteFixture`, so slots do not share stored rows.
class TestWasteTables : public QObject
{
    Q_OBJECT

private slots:
    void annualLoadBalancesAndWritesOnlyChangedRows();
    void wholeOrganizationAndObjectViews();
    void footersFromMemoryMatchGroupedStatement();
    void classZeroCountsOnlyInTotal();
    void noCodeAndEmptyCodeStayApart();
    void typingAndPostingAQuantity_data();
    void typingAndPostingAQuantity();
    void annualRefusals_data();
    void annualRefusals();
    void annualDelete();
    void quarterlyLoadShowsRowsAsStored();
    void quarterlyPostKeepsNullsAndRoundsGraph15();
    void quarterSwitching();
    void clearQuarterLeavesOtherQuarters();
    void quarterlyGroupsAndFooters();
};

void TestWasteTables::annualLoadBalancesAndWritesOnlyChangedRows()
{
    WasteFixture f;
    // This row is already consistent (graph 15 = 5 with nothing leaving), so loading must not
    // write it back.
    const int balanced = f.storeAnnual(f.objectId, QStringLiteral("1"), 4, {{1, 5}, {7, 0}, {12, 0}, {15, 5}});
    // Written by a statement: graph 15 stale, graph 7 unset.
    const int stale = f.storeAnnual(f.objectId, QStringLiteral("2"), 3, {{1, 5}, {8, 1.0004}, {11, 0.0004}, {15, 5}});
    AnnualTable table;
    AnnualTable::LoadResult r = table.load(f.db(), f.yearId, f.objectId);
    // Both rows are loaded, but only the stale one is rewritten.
    QCOMPARE(r.rows, 2);
    QCOMPARE(r.rewritten, 1);
    const WasteRow fixed = f.stored(WasteTable::Annual, stale);
    // The load rebalances it: graph 7 = round(1.0004 + 0.0004) = 1.001 and graph 15 = 5 - 1.001 =
    // 3.999.
    QCOMPARE(fixed.value(7), 1.001);
    QCOMPARE(fixed.value(15), 3.999);
    // Entered quantities are left for the next post to round.
    QCOMPARE(fixed.value(8), 1.0004);
    // The in-memory row must equal the stored one after the write-back, and the untouched row must
    // match too.
    QCOMPARE(table.row(table.indexOf(stale)), fixed);
    QCOMPARE(f.stored(WasteTable::Annual, balanced), table.row(table.indexOf(balanced)));

    // Reloading as the whole organization (object 0) rewrites nothing, because the first load
    // already stored balanced rows.
    r = table.load(f.db(), f.yearId, 0);
    QCOMPARE(r.rewritten, 0);

    // Many stale rows: written back in blocks, the last one partial.
    QList<int> ids;
    for (int i = 0; i < 150; ++i)
        ids.append(f.storeAnnual(f.objectId, QString::number(i), 4, {{2, i * 0.5}, {13, 1}}));
    r = table.load(f.db(), f.yearId, f.objectId);
    QCOMPARE(r.rewritten, 150);
    for (int i = 0; i < ids.size(); ++i) {
        const WasteRow row = f.stored(WasteTable::Annual, ids.at(i));
        QCOMPARE(row.value(12), 1.0);
        QCOMPARE(row.value(15), i * 0.5);
        QCOMPARE(row, table.row(table.indexOf(ids.at(i))));
    }
}

void TestWasteTables::wholeOrganizationAndObjectViews()
{
    WasteFixture f;
    const int second = f.addObject(QStringLiteral("Цех 2"));
    Sql::exec(f.db(), QStringLiteral("update OBJECTS set NAME = ? where \"_ID_OBJECT\" = ?"), {QStringLiteral("Цех 1"), f.objectId});
    f.storeAnnual(f.objectId, QStringLiteral("11"), 4, {{2, 1}});
    f.storeAnnual(f.objectId, QStringLiteral("12"), 3, {{2, 2}});
    f.storeAnnual(f.objectId, QStringLiteral("13"), 4, {{2, 4}});
    f.storeAnnual(second, QStringLiteral("21"), 4, {{2, 8}});

    AnnualTable table;
    // Object 0 loads every object's rows and makes the table read-only.
    table.load(f.db(), f.yearId, 0);
    QVERIFY(table.isWholeOrganization());
    QVERIFY(table.isReadOnly());
    QCOMPARE(table.rowCount(), 4);
    // The total is 1 + 2 + 4 + 8 = 15. Footer row 3 holds class 4, which is 1 + 4 + 8 = 13, so
    // footer rows are indexed by class minus one.
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 2), 15.0);
    QCOMPARE(table.footers().sum(3, 2), 13.0);

    const QList<AnnualTable::ObjectGroup> groups = table.groups();
    QCOMPARE(groups.size(), 2);
    // Groups are ordered by object name, then by class, and each class caption ends with its row
    // count in brackets.
    QCOMPARE(groups[0].objectName, QStringLiteral("Цех 1"));
    QCOMPARE(groups[0].classes.size(), 2);
    QCOMPARE(groups[0].classes[0].caption, QStringLiteral("Класс опасности: 3 [1]"));
    QCOMPARE(groups[0].classes[1].caption, QStringLiteral("Класс опасности: 4 [2]"));
    QCOMPARE(groups[1].objectName, QStringLiteral("Цех 2"));
    QCOMPARE(groups[1].classes[0].caption, QStringLiteral("Класс опасности: 4 [1]"));

    // Typing is refused in the whole-organization view, with the matching message.
    QVERIFY(!AnnualTable::checkTyping(f.messenger, f.selection(0)));
    QCOMPARE(f.messenger.lastText(), WasteMessages::wholeOrganization());

    // A single object's view is editable and holds only that object's rows.
    table.load(f.db(), f.yearId, second);
    QVERIFY(!table.isReadOnly());
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 2), 8.0);
    QCOMPARE(table.objectName(table.row(0)), QStringLiteral("Цех 2"));

    // After `close` the table has no rows or groups, and a missing footer sum still formats as
    // "0,000".
    table.close();
    QVERIFY(table.isEmpty());
    QVERIFY(table.groups().isEmpty());
    QCOMPARE(NumberText::annualFooterText(table.footers().sum(WasteFooters::TotalRow, 1)), QStringLiteral("0,000"));
}

void TestWasteTables::footersFromMemoryMatchGroupedStatement()
{
    WasteFixture f;
    const int second = f.addObject(QStringLiteral("Цех 2"));
    for (int i = 0; i < 30; ++i)
        f.storeAnnual(i % 2 ? second : f.objectId, QString::number(i), i % 7, {{1, i * 0.125}, {2, 1.0 / (i + 1)}, {14, 0.25}});
    for (int object : {0, f.objectId, second}) {
        AnnualTable table;
        table.load(f.db(), f.yearId, object);
        // `WasteStore::annualFooters` computes the footers with a grouped query, to compare with
        // the sums the table keeps in memory.
        const WasteFooters sql = WasteStore::annualFooters(f.db(), f.yearId, object);
        for (int row = 0; row < WasteFooters::RowCount; ++row) {
            for (int g = 1; g <= WasteGraph::Count; ++g) {
                // Footer cells must be set or unset in the same places; values are compared
                // through the three-decimal footer text rather than as raw doubles.
                QCOMPARE(table.footers().sum(row, g).has_value(), sql.sum(row, g).has_value());
                if (sql.sum(row, g))
                    QCOMPARE(NumberText::annualFooterText(table.footers().sum(row, g)), NumberText::annualFooterText(sql.sum(row, g)));
            }
        }
    }
}

void TestWasteTables::classZeroCountsOnlyInTotal()
{
    WasteFixture f;
    f.storeAnnual(f.objectId, QStringLiteral("10"), 0, {{2, 3}});
    f.storeAnnual(f.objectId, QStringLiteral("20"), std::nullopt, {{2, 4}});
    f.storeAnnual(f.objectId, QStringLiteral("25"), 5, {{2, 5}});
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    // Class 0 and a missing class count toward no class row, only toward the total: 3 + 4 + 5 =
    // 12.
    for (int cls = 0; cls < 4; ++cls)
        QVERIFY(!table.footers().sum(cls, 2).has_value());
    QCOMPARE(table.footers().sum(4, 2), 5.0);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 2), 12.0);
}

void TestWasteTables::noCodeAndEmptyCodeStayApart()
{
    WasteFixture f;
    const int none = f.storeAnnual(f.objectId, QString(), 1, {});
    const int empty = f.storeAnnual(f.objectId, QStringLiteral(""), 1, {});
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    // A null code and an empty code stay distinct after a round trip through the database, and so
    // differ in class editability.
    QVERIFY(table.row(table.indexOf(none)).fkko.isNull());
    QVERIFY(!table.row(table.indexOf(empty)).fkko.isNull());
    QVERIFY(!WasteRules::updateDangerClassEditing(WasteColumn::DangerClass, table.row(table.indexOf(none))));
    QVERIFY(WasteRules::updateDangerClassEditing(WasteColumn::DangerClass, table.row(table.indexOf(empty))));
}

void TestWasteTables::typingAndPostingAQuantity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    QTest::newRow("comma") << QStringLiteral("1,5") << true << 1.5;
    QTest::newRow("point") << QStringLiteral("1.5") << true << 1.5;
    QTest::newRow("half rounds to even") << QStringLiteral("0,0625") << true << 0.062;
    QTest::newRow("empty") << QString() << true << 0.0;
    // A refused entry leaves graph 2 at its stored 7, so graph 15 becomes 7 + 7 = 14.
    QTest::newRow("grouped") << QStringLiteral("1 000,5") << false << 7.0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 7.0;
}

void TestWasteTables::typingAndPostingAQuantity()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    WasteFixture f;
    const int id = f.storeAnnual(f.objectId, QStringLiteral("4"), 4, {{1, 7}, {2, 7}});
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    const int i = table.indexOf(id);
    QCOMPARE(table.enterText(i, 2, text), accepted);
    // Graph 15 is computed and cannot take typed text.
    QVERIFY(!table.enterText(i, 15, QStringLiteral("1")));
    // The post rounds graph 2 and rebalances, so graph 15 = graph 1 (7) + graph 2.
    table.post(f.db(), i, f.selection(f.objectId));
    const WasteRow row = f.stored(WasteTable::Annual, id);
    QCOMPARE(row.value(2), stored);
    QCOMPARE(row.value(15), 7.0 + stored);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 15), 7.0 + stored);
    // The row's class is 4, so its graph 2 lands in footer row 3.
    QCOMPARE(table.footers().sum(3, 2), stored);
}

void TestWasteTables::annualRefusals_data()
{
    QTest::addColumn<bool>("hasYear");
    QTest::addColumn<bool>("hasObjects");
    QTest::addColumn<bool>("wholeOrganization");
    QTest::addColumn<QString>("addMessage");
    QTest::addColumn<QString>("deleteMessage");
    QTest::addColumn<int>("icon");
    // A year id of -1 stands for no year selected. Refusals for a missing year use the warning
    // icon, and the others the error icon.
    const int warning = int(Messenger::Icon::Warning);
    const int error = int(Messenger::Icon::Error);
    QTest::newRow("no year") << false << true << false << WasteMessages::noYear() << WasteMessages::noYear() << warning;
    // With no objects, adding is refused but deleting is not, so no delete message is expected.
    QTest::newRow("no objects") << true << false << false << WasteMessages::noObjects() << QString() << error;
    QTest::newRow("whole organization") << true << true << true << WasteMessages::wholeOrganization()
                                        << WasteMessages::wholeOrganization() << error;
    // In a single-object view nothing is refused, so no icon is checked.
    QTest::newRow("object view") << true << true << false << QString() << QString() << 0;
}

void TestWasteTables::annualRefusals()
{
    QFETCH(bool, hasYear);
    QFETCH(bool, hasObjects);
    QFETCH(bool, wholeOrganization);
    QFETCH(QString, addMessage);
    QFETCH(QString, deleteMessage);
    QFETCH(int, icon);
    WasteFixture f;
    if (!hasObjects)
        Sql::exec(f.db(), QStringLiteral("delete from OBJECTS"));
    WasteSelection s = f.selection(wholeOrganization ? 0 : f.objectId);
    if (!hasYear)
        s.yearId = -1;

    // `checkAdd` returns true exactly when no message is shown; each refusal shows one message
    // with the given icon and title.
    QCOMPARE(AnnualTable::checkAdd(f.db(), f.messenger, s), addMessage.isEmpty());
    QCOMPARE(f.messenger.texts(), addMessage.isEmpty() ? QStringList() : QStringList{addMessage});
    if (!addMessage.isEmpty()) {
        QCOMPARE(int(f.messenger.entries().last().icon), icon);
        QCOMPARE(f.messenger.entries().last().title, QStringLiteral("Ошибка"));
    }
    f.messenger.clear();
    AnnualTable table;
    QCOMPARE(table.deleteRow(f.db(), f.messenger, s, 0) == AnnualTable::DeleteOutcome::Refused, !deleteMessage.isEmpty());
    QCOMPARE(f.messenger.texts(), deleteMessage.isEmpty() ? QStringList() : QStringList{deleteMessage});
}

void TestWasteTables::annualDelete()
{
    WasteFixture f;
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    // An empty table: nothing asked.
    QCOMPARE(table.deleteRow(f.db(), f.messenger, f.selection(f.objectId), 0), AnnualTable::DeleteOutcome::NothingToDelete);
    QVERIFY(f.messenger.texts().isEmpty());

    const int keep = f.storeAnnual(f.objectId, QStringLiteral("1"), 1, {{2, 1}});
    const int gone = f.storeAnnual(f.objectId, QStringLiteral("2"), 2, {{2, 2}});
    table.load(f.db(), f.yearId, f.objectId);
    // The first confirmation is answered no and the second yes, so the first delete is cancelled
    // and the row stays stored.
    f.messenger.script({false, true});
    QCOMPARE(table.deleteRow(f.db(), f.messenger, f.selection(f.objectId), table.indexOf(gone)), AnnualTable::DeleteOutcome::Cancelled);
    QVERIFY(WasteStore::row(f.db(), WasteTable::Annual, gone));
    QCOMPARE(table.deleteRow(f.db(), f.messenger, f.selection(f.objectId), table.indexOf(gone)), AnnualTable::DeleteOutcome::Deleted);
    // The same question is asked for both attempts.
    QCOMPARE(f.messenger.texts(), QStringList(2, WasteMessages::deleteRow()));
    QVERIFY(!WasteStore::row(f.db(), WasteTable::Annual, gone));
    QVERIFY(WasteStore::row(f.db(), WasteTable::Annual, keep));
    // After the delete, the remaining row moves to index 0 and the footers drop the deleted row's
    // 2.
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.indexOf(keep), 0);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 2), 1.0);
}

void TestWasteTables::quarterlyLoadShowsRowsAsStored()
{
    WasteFixture f;
    const int id = f.storeQuarterly(1, 0, QStringLiteral("4"), 4, {{2, 1}, {15, 99}});
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 1);
    // Unlike annual loading, quarterly loading keeps the inconsistent stored graph 15 of 99, both
    // in memory and in the database.
    QCOMPARE(table.row(table.indexOf(id)).value(15), 99.0);
    QCOMPARE(f.stored(WasteTable::Quarterly, id).value(15), 99.0);
    // Graph 1 cannot be typed in the quarterly table. After graph 2 is posted, graph 15 is
    // recomputed as 2.5.
    QVERIFY(!table.enterText(0, 1, QStringLiteral("5")));
    QVERIFY(table.enterText(0, 2, QStringLiteral("2.5")));
    table.post(f.db(), 0);
    QCOMPARE(f.stored(WasteTable::Quarterly, id).value(15), 2.5);
}

void TestWasteTables::quarterlyPostKeepsNullsAndRoundsGraph15()
{
    WasteFixture f;
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 2);
    WasteRow row;
    row.orgId = f.orgId;
    row.yearId = f.yearId;
    row.quarter = 2;
    row.setGraph(2, 0.1);
    row.setGraph(3, 0.2);
    row.setGraph(5, 0.3);
    row.setGraph(8, 0.0625);
    row.setGraph(9, 0.1875);
    // The new row has no id yet; the post stores it and assigns one.
    const int i = table.insert(0, row);
    table.post(f.db(), i);
    const WasteRow stored = f.stored(WasteTable::Quarterly, table.row(i).id);
    QVERIFY(stored.id > 0);
    // Graphs never set stay null after the quarterly post instead of being filled with zero.
    QVERIFY(!stored.graph(1).has_value());
    QVERIFY(!stored.graph(13).has_value());
    QCOMPARE(stored.value(8), 0.0625);
    // Graph 7 = 0.0625 + 0.1875 = 0.25 with no rounding, and graph 15 = 0.1 + 0.2 - 0.3 - 0.25 =
    // -0.25.
    QCOMPARE(stored.value(7), 0.25);
    QCOMPARE(stored.value(15), -0.25);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 15), -0.25);

    // 0.1 + 0.2 - 0.3 alone: exactly 0.
    WasteRow exact = stored;
    exact.setGraph(8, 0.0);
    exact.setGraph(9, 0.0);
    // `editRow` gives a writable row, replaced here before a second post of the same stored row.
    table.editRow(i) = exact;
    table.post(f.db(), i);
    QCOMPARE(f.stored(WasteTable::Quarterly, exact.id).value(15), 0.0);
}

void TestWasteTables::quarterSwitching()
{
    WasteFixture f;
    const int q1 = f.storeQuarterly(1, 0, QStringLiteral("1"), 1, {{2, 1}});
    f.storeQuarterly(3, 0, QStringLiteral("3"), 3, {{2, 3}});
    WasteSelection s = f.selection(0);
    QuarterlyTable table;
    // The default selection is quarter 1, as the no-op switch below shows.
    table.load(f.db(), f.yearId, s.quarter);

    // The quarter already shown: nothing happens, the pending edit stays unposted.
    QVERIFY(table.enterText(0, 2, QStringLiteral("5")));
    // Switching to the quarter already shown does nothing and posts nothing, so the database still
    // holds 1.
    QVERIFY(!table.switchQuarter(f.db(), f.messenger, s, 1, 0));
    QCOMPARE(f.stored(WasteTable::Quarterly, q1).value(2), 1.0);
    QCOMPARE(table.row(0).value(2), 5.0);

    // Another quarter: the edit is posted in its own quarter first.
    QVERIFY(table.switchQuarter(f.db(), f.messenger, s, 3, 0));
    QCOMPARE(s.quarter, 3);
    QCOMPARE(f.stored(WasteTable::Quarterly, q1).value(2), 5.0);
    QCOMPARE(f.stored(WasteTable::Quarterly, q1).quarter, 1);
    QCOMPARE(table.quarter(), 3);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.row(0).fkko, QStringLiteral("3"));

    WasteSelection none;
    // A selection without a year refuses the switch with the no-year message.
    QVERIFY(!table.switchQuarter(f.db(), f.messenger, none, 2));
    QCOMPARE(f.messenger.texts(), QStringList{WasteMessages::noYear()});
}

void TestWasteTables::clearQuarterLeavesOtherQuarters()
{
    WasteFixture f;
    for (int q = 1; q <= 4; ++q) {
        // Each quarter gets its own object and one row, so clearing one quarter can be checked
        // against the other three.
        const int nv = f.addObjectNv(q, QStringLiteral("НВ %1").arg(q));
        f.storeQuarterly(q, nv, QString::number(q), q, {{2, double(q)}});
    }
    WasteSelection s = f.selection(0);
    s.quarter = 2;
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 2);
    f.messenger.script({false});
    // A declined confirmation leaves the rows in place; the accepted one clears them.
    QVERIFY(!table.clearQuarter(f.db(), f.messenger, s));
    QCOMPARE(table.rowCount(), 1);
    f.messenger.script({true});
    QVERIFY(table.clearQuarter(f.db(), f.messenger, s));
    QCOMPARE(f.messenger.texts(), QStringList(2, WasteMessages::clearQuarter()));
    QVERIFY(table.isEmpty());
    for (int q = 1; q <= 4; ++q) {
        const int expected = q == 2 ? 0 : 1;
        // Only quarter 2 loses both its rows and its object names.
        QCOMPARE(WasteStore::quarterlyRows(f.db(), f.yearId, q).size(), expected);
        QCOMPARE(WasteStore::objectNvNames(f.db(), f.yearId, q).size(), expected);
    }
}

void TestWasteTables::quarterlyGroupsAndFooters()
{
    WasteFixture f;
    const int a = f.addObjectNv(1, QStringLiteral("Котельная"));
    const int b = f.addObjectNv(1, QStringLiteral("Автопарк"));
    // Object a holds a class 1 and a class 0 row; object b holds one class 1 row.
    f.storeQuarterly(1, a, QStringLiteral("1"), 1, {{2, 1}});
    f.storeQuarterly(1, a, QStringLiteral("2"), 0, {{2, 2}});
    f.storeQuarterly(1, b, QStringLiteral("3"), 1, {{2, 4}});
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 1);
    const QList<WasteTableData::Group> groups = table.groups();
    QCOMPARE(groups.size(), 2);
    // Groups are ordered by object name, not by insertion order; b was added after a but comes
    // first.
    QCOMPARE(groups[0].caption, QStringLiteral("Объект НВ: Автопарк [1]"));
    QCOMPARE(groups[1].caption, QStringLiteral("Объект НВ: Котельная [2]"));
    // Footer row 0 (class 1) is 1 + 4 = 5, and the class 0 row counts only in the total, 7.
    QCOMPARE(table.footers().sum(0, 2), 5.0);
    QCOMPARE(table.footers().sum(WasteFooters::TotalRow, 2), 7.0);
    // The in-memory quarterly footers must equal the database-computed ones exactly, not just in
    // their text.
    QCOMPARE(table.footers(), WasteStore::quarterlyFooters(f.db(), f.yearId, 1));
}

QTEST_GUILESS_MAIN(TestWasteTables)
#include "tst_wastetables.moc"
