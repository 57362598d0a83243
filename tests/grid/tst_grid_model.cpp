/*
 * Checks the waste grid models against rows a GridFixture writes straight into the working
 * database. It covers annual rows grouped by object and then danger class, quarterly rows grouped
 * by object of negative impact, cell colours, footer sums, editing and posting, and the view's
 * banded header and frozen columns. Tests load an AnnualTable or QuarterlyTable for the fixture's
 * year, build a model over it with the fixture's data module, messenger and selection, and call
 * reload before reading rows. Where a QAbstractItemModelTester is attached, any inconsistent model
 * signal fails the test. Group rows and entries share one flat row list, and isGroupRow tells them
 * apart.
 */
#include "GridFixture.h"

#include "AnnualGridModel.h"
#include "AnnualTable.h"
#include "BandedHeaderView.h"
#include "FooterModel.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "QuarterlyGridModel.h"
#include "QuarterlyTable.h"
#include "WasteStore.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFont>
#include <QtTest>

namespace {

// Gives one string per row: "# " marks a group row and two spaces an entry, followed by column 0's
// text. A whole grouping can then be compared as a single list.
QStringList rowTexts(const GroupedRowsModel &model)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << (model.isGroupRow(r) ? QStringLiteral("# ") : QStringLiteral("  ")) + model.index(r, 0).data().toString();
    return texts;
}

// An unset role yields an invalid QColor; the caller turns that into an empty name.
QColor background(const QModelIndex &index, int role = Qt::BackgroundRole)
{
    return index.data(role).value<QColor>();
}

} // namespace

class TestGridModel : public QObject
{
    Q_OBJECT
private slots:
    void annualGroupsByObjectThenClass();
    void quarterlyGroupsByObjectOfNegativeImpact();
    void cellColours_data();
    void cellColours();
    void footers();
    void entryPostsOnSubmitAndRegroups();
    void editingFollowsViewAndClassRule();
    void captionsSpanTheirColumns();
};

void TestGridModel::annualGroupsByObjectThenClass()
{
    GridFixture f;
    f.annual(f.objectA, QStringLiteral("ртуть"), QStringLiteral("47110101521"), 1);
    f.annual(f.objectA, QStringLiteral("масло"), QStringLiteral("40611001313"), 3);
    f.annual(f.objectA, QStringLiteral("лампа"), QStringLiteral("47110101521"), 1);
    f.annual(f.objectA, QStringLiteral("без класса"), QStringLiteral("73310001720"), 0);
    f.annual(f.objectB, QStringLiteral("мусор"), QStringLiteral("73310001724"), 4);
    AnnualTable table;
    // Object id 0 loads the whole organization's rows.
    table.load(f.dm.working(), f.selection.yearId, 0);
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reload();

    // Classes ascend within an object, entries keep id order within a class, and the bracket
    // counts a group's entries. Example: class 1 holds ртуть and лампа, so it shows "[2]".
    const QStringList grouped{QStringLiteral("# Цех А"), QStringLiteral("# Класс опасности: 0 [1]"), QStringLiteral("  без класса"),
                              QStringLiteral("# Класс опасности: 1 [2]"), QStringLiteral("  ртуть"), QStringLiteral("  лампа"),
                              QStringLiteral("# Класс опасности: 3 [1]"), QStringLiteral("  масло"),
                              QStringLiteral("# Цех Б"), QStringLiteral("# Класс опасности: 4 [1]"), QStringLiteral("  мусор")};
    QCOMPARE(rowTexts(model), grouped);
    // Record numbers count entries only, in display order.
    QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
    QCOMPARE(model.headerData(5, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
    QCOMPARE(model.headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), QString());

    // Collapsing the object hides its classes and rows; an inner collapsed group stays collapsed when the outer
    // one opens again.
    model.setExpanded(3, false);
    QCOMPARE(model.rowCount(), 9);
    // Collapsing Цех А leaves four rows: that object's group row and all of Цех Б.
    model.setExpanded(0, false);
    QCOMPARE(rowTexts(model), (QStringList{QStringLiteral("# Цех А"), QStringLiteral("# Цех Б"),
                                           QStringLiteral("# Класс опасности: 4 [1]"), QStringLiteral("  мусор")}));
    // An entry hidden inside a collapsed group has no row.
    QCOMPARE(model.rowOfEntry(1), -1);
    model.setExpanded(0, true);
    QCOMPARE(model.rowCount(), 9);
    // Reopening the object brings back nine rows, with class 1 still collapsed.
    QVERIFY(!model.isExpanded(3));
    model.expandAll();
    QCOMPARE(rowTexts(model), grouped);

    // Grouping off: rows in id order, no group rows.
    model.setGroupingEnabled(false);
    QCOMPARE(rowTexts(model), (QStringList{QStringLiteral("  ртуть"), QStringLiteral("  масло"), QStringLiteral("  лампа"),
                                           QStringLiteral("  без класса"), QStringLiteral("  мусор")}));
    model.setGroupingEnabled(true);

    // An empty table shows no groups.
    AnnualTable empty;
    // A closed table that was never loaded gives zero rows after reload.
    empty.close();
    AnnualGridModel none(empty, f.dm, f.messenger, f.selection);
    QAbstractItemModelTester emptyTester(&none, QAbstractItemModelTester::FailureReportingMode::QtTest);
    none.reload();
    QCOMPARE(none.rowCount(), 0);
}

void TestGridModel::quarterlyGroupsByObjectOfNegativeImpact()
{
    GridFixture f;
    const int boiler = f.objectNv(QStringLiteral("Котельная"));
    const int shop = f.objectNv(QStringLiteral("Автоцех"));
    f.quarterly(boiler, QStringLiteral("зола"), QStringLiteral("61110001404"), 4, 0.1);
    f.quarterly(shop, QStringLiteral("масло"), QStringLiteral("40611001313"), 3, 2);
    f.quarterly(boiler, QStringLiteral("шлак"), QStringLiteral("61120001214"), 4, 0.25);
    QuarterlyTable table;
    table.load(f.dm.working(), f.selection.yearId, 1);
    QuarterlyGridModel model(table, f.dm, f.messenger);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reload();
    // Groups follow their names, not their ids: Автоцех comes first although it was added second.
    QCOMPARE(rowTexts(model), (QStringList{QStringLiteral("# Объект НВ: Автоцех [1]"), QStringLiteral("  масло"),
                                           QStringLiteral("# Объект НВ: Котельная [2]"), QStringLiteral("  зола"),
                                           QStringLiteral("  шлак")}));
    QCOMPARE(model.columnCount(), 18); // no transfer button in the quarterly grid
    // Quantities as stored, general format.
    QCOMPARE(model.index(3, model.columnOf(2)).data().toString(), QStringLiteral("0,1"));
}

void TestGridModel::cellColours_data()
{
    QTest::addColumn<bool>("wholeOrganization");
    QTest::addColumn<int>("cls");
    QTest::addColumn<double>("g3");
    QTest::addColumn<double>("g4");
    QTest::addColumn<double>("g5");
    QTest::addColumn<int>("kind"); // column painted
    QTest::addColumn<QString>("expected"); // colour name, empty for none

    QTest::newRow("whole organization tints every cell") << true << 0 << 0.0 << 5.0 << 0.0 << 1 << QStringLiteral("#cce0f7");
    QTest::newRow("class 0 red") << false << 0 << 0.0 << 0.0 << 0.0 << int(WasteGridModel::DangerClass) << QStringLiteral("#ff8080");
    QTest::newRow("class 2 plain") << false << 2 << 0.0 << 0.0 << 0.0 << int(WasteGridModel::DangerClass) << QString();
    // Graph 4 is painted only when it exceeds graph 3; equal values stay plain.
    QTest::newRow("graph 4 above graph 3") << false << 2 << 3.0 << 5.0 << 0.0 << 4 << QStringLiteral("#ff8080");
    QTest::newRow("graph 4 equal to graph 3") << false << 2 << 3.0 << 3.0 << 0.0 << 4 << QString();
    // Graph 5 of 1 with nothing in graph 2 is what puts graph 15 below zero in this row.
    QTest::newRow("graph 15 below zero") << false << 2 << 0.0 << 0.0 << 1.0 << 15 << QStringLiteral("#ff8080");
    // Graph 2 stays unpainted even with class 0 and large figures elsewhere.
    QTest::newRow("graph 2 never") << false << 0 << 0.0 << 9.0 << 9.0 << 2 << QString();
}

void TestGridModel::cellColours()
{
    QFETCH(bool, wholeOrganization);
    QFETCH(int, cls);
    QFETCH(double, g3);
    QFETCH(double, g4);
    QFETCH(double, g5);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    GridFixture f;
    f.annual(f.objectA, QStringLiteral("отход"), QStringLiteral("47110101521"), cls, 0, g3, g4, g5);
    // 0 selects the whole-organization view; otherwise object A alone.
    f.selection.objectId = wholeOrganization ? 0 : f.objectA;
    AnnualTable table;
    table.load(f.dm.working(), f.selection.yearId, f.selection.objectId);
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    // With grouping off the single entry is row 0.
    model.setGroupingEnabled(false);
    model.reload();
    const QModelIndex cell = model.index(0, model.columnOf(kind));
    QCOMPARE(background(cell).isValid() ? background(cell).name() : QString(), expected);
    // A red cell of the current row, not focused, in a focused grid takes the lighter shade.
    if (expected == QLatin1String("#ff8080"))
        QCOMPARE(background(cell, GridRole::CurrentRowBackground).name(), QStringLiteral("#ff9999"));
}

void TestGridModel::footers()
{
    GridFixture f;
    f.annual(f.objectA, QStringLiteral("a"), QStringLiteral("47110101521"), 1, 1000.25);
    f.annual(f.objectA, QStringLiteral("b"), QStringLiteral("47110101521"), 1, 0.5);
    f.annual(f.objectB, QStringLiteral("c"), QStringLiteral("73310001720"), 0, 2);
    f.annual(f.objectB, QStringLiteral("d"), QStringLiteral("73310001724"), 4, 3);
    AnnualTable table;
    table.load(f.dm.working(), f.selection.yearId, 0);
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    const QList<QStringList> rows = model.footerTexts();
    QCOMPARE(rows.size(), 6);
    const int name = model.columnOf(WasteGridModel::Name);
    const int g2 = model.columnOf(2);
    QCOMPARE(rows.at(0).at(name), QStringLiteral("Всего по I классу опасности"));
    QCOMPARE(rows.at(4).at(name), QStringLiteral("Всего по V классу опасности"));
    QCOMPARE(rows.at(5).at(name), QStringLiteral("ВСЕГО"));
    // 1000.25 + 0.5 = 1000.75, shown with three decimals and a non-breaking space between
    // thousands. The grand total of 1005.75 adds row c's 2 and row d's 3.
    QCOMPARE(rows.at(0).at(g2), QStringLiteral("1\u00A0000,750"));
    // A class with no rows shows 0,000, not an empty cell.
    QCOMPARE(rows.at(1).at(g2), QStringLiteral("0,000")); // no rows of class II
    QCOMPARE(rows.at(3).at(g2), QStringLiteral("3,000"));
    // Class 0 counts only in the grand total.
    QCOMPARE(rows.at(5).at(g2), QStringLiteral("1\u00A0005,750"));

    FooterModel footer(model.columnCount());
    QAbstractItemModelTester tester(&footer, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The bold row is set before the rows themselves.
    footer.setBoldRow(5);
    footer.setRows(rows);
    QVERIFY(footer.index(5, g2).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!footer.index(0, g2).data(Qt::FontRole).isValid());

    // The strip hides with the sums switched off.
    GroupedGrid grid;
    grid.setModels(&model, &footer);
    grid.setFooterVisible(false);
    QVERIFY(grid.footerView()->isHidden());
    grid.setFooterVisible(true);
    QVERIFY(!grid.footerView()->isHidden());
}

void TestGridModel::entryPostsOnSubmitAndRegroups()
{
    GridFixture f;
    // A code ending in 0 keeps the class editable later. The second entry makes moving between
    // class groups visible.
    const int id = f.annual(f.objectA, QStringLiteral("отход"), QStringLiteral("47110101520"), 1, 1);
    f.annual(f.objectA, QStringLiteral("другой"), QStringLiteral("47110101521"), 1, 1);
    f.selection.objectId = f.objectA;
    AnnualTable table;
    table.load(f.dm.working(), f.selection.yearId, f.objectA);
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reload();
    QSignalSpy posted(&model, &WasteGridModel::posted);
    // indexOf turns the id into a table entry, and rowOfEntry maps that entry to its displayed
    // row.
    const int row = model.rowOfEntry(table.indexOf(id));

    // Typed text goes into the row; nothing is written until the grid submits.
    QVERIFY(model.setData(model.index(row, model.columnOf(2)), QStringLiteral("0,0625"), Qt::EditRole));
    QCOMPARE(WasteStore::row(f.dm.working(), WasteTable::Annual, id)->value(2), 1.0);
    QVERIFY(model.submit());
    QCOMPARE(posted.count(), 1);
    const auto stored = WasteStore::row(f.dm.working(), WasteTable::Annual, id);
    // The post keeps three decimals, so 0.0625 is stored as 0.062. Graph 15 follows graph 2 here
    // because every other graph is 0.
    QCOMPARE(stored->value(2), 0.062); // rounded on the post
    QCOMPARE(stored->value(15), 0.062);
    QCOMPARE(model.index(row, model.columnOf(15)).data().toString(), QStringLiteral("0,062"));

    // Text that is not a number leaves the cell as it was; nothing to post.
    QVERIFY(!model.setData(model.index(row, model.columnOf(2)), QStringLiteral("abc"), Qt::EditRole));
    // -1 means no entry is waiting to be posted.
    QCOMPARE(model.pendingEntry(), -1);

    // A class change moves the row to its class group once the event loop runs.
    QVERIFY(model.setData(model.index(row, model.columnOf(WasteGridModel::DangerClass)), QStringLiteral("3"), Qt::EditRole));
    QVERIFY(model.submit());
    QCOMPARE(WasteStore::row(f.dm.working(), WasteTable::Annual, id)->dangerClass, std::optional<int>(3));
    // QTRY_COMPARE runs the event loop until the regrouping shows. The entry then sits alone under
    // class 3, after the class 1 group.
    QTRY_COMPARE(rowTexts(model).last(), QStringLiteral("  отход"));
    QCOMPARE(rowTexts(model).at(rowTexts(model).size() - 2), QStringLiteral("# Класс опасности: 3 [1]"));
}

void TestGridModel::editingFollowsViewAndClassRule()
{
    GridFixture f;
    f.annual(f.objectA, QStringLiteral("ноль"), QStringLiteral("47110101520"), 0);
    f.annual(f.objectA, QStringLiteral("три"), QStringLiteral("47110101523"), 3);
    AnnualTable table;
    table.load(f.dm.working(), f.selection.yearId, 0);
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    model.setGroupingEnabled(false);
    // Read-only stands for the whole-organization view.
    model.setReadOnly(true);
    model.reload();
    const int cls = model.columnOf(WasteGridModel::DangerClass);
    const int g2 = model.columnOf(2);
    const int button = model.columnOf(WasteGridModel::Button);
    // Whole-organization view: nothing editable, the transfer button inert.
    QVERIFY(!(model.flags(model.index(0, g2)) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(0, button)) & Qt::ItemIsEnabled));
    QVERIFY(!model.setData(model.index(0, g2), QStringLiteral("5"), Qt::EditRole));

    model.setReadOnly(false);
    QVERIFY(model.flags(model.index(0, g2)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, model.columnOf(7))) & Qt::ItemIsEditable)); // computed
    QVERIFY(!(model.flags(model.index(0, model.columnOf(WasteGridModel::Name))) & Qt::ItemIsEditable));
    // The class follows the code: ending in 0 editable, in 3 not.
    QVERIFY(model.flags(model.index(0, cls)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(1, cls)) & Qt::ItemIsEditable));
    // The class pick list offers 0 to 5, so 7 is rejected.
    QCOMPARE(model.index(0, cls).data(GridRole::PickList).toStringList(),
             (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5")}));
    QVERIFY(!model.setData(model.index(0, cls), QStringLiteral("7"), Qt::EditRole));
}

void TestGridModel::captionsSpanTheirColumns()
{
    GridFixture f;
    AnnualTable table;
    // With a closed table, only the header is exercised.
    table.close();
    AnnualGridModel model(table, f.dm, f.messenger, f.selection);
    GridTableView view;
    view.setModel(&model);
    view.resize(1200, 400);
    BandedHeaderView *header = view.bandedHeader();
    QCOMPARE(header->levels(0), (QStringList{QStringLiteral("Наименование видов отходов, сгруппированных по классам опасности для окружающей природной среды"),
                                             QStringLiteral("Б")}));
    QCOMPARE(model.headerData(model.columnOf(15), Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Наличие на предприятии на конец отчетного года |15"));
    // Four bands: two caption levels, one more level, and the graph numbers.
    QCOMPARE(header->bandCount(), 4);
    // "Передача отходов другим организациям" spans graphs 7..11; "из них:" spans 8..11; graph numbers stand alone.
    const QRect transfer = header->cellRect(model.columnOf(8), 0);
    // Columns 7 and 8 share one rectangle in band 0, from the left edge of 7 to the right edge of
    // 11.
    QCOMPARE(transfer, header->cellRect(model.columnOf(7), 0));
    QCOMPARE(transfer.left(), header->sectionViewportPosition(model.columnOf(7)));
    QCOMPARE(transfer.right(), header->sectionViewportPosition(model.columnOf(11)) + header->sectionSize(model.columnOf(11)) - 1);
    QCOMPARE(header->cellRect(model.columnOf(8), 1), header->cellRect(model.columnOf(11), 1));
    // Column 7 leaves the "из них:" band in band 1.
    QVERIFY(header->cellRect(model.columnOf(7), 1) != header->cellRect(model.columnOf(8), 1));
    QCOMPARE(header->cellRect(model.columnOf(8), 3).width(), header->sectionSize(model.columnOf(8)));
    // A two-level caption reaches from the top band down to its graph number.
    const QRect first = header->cellRect(model.columnOf(1), 0);
    // Equal rectangles in bands 0 and 2 mean one cell covers all three, ending right above the
    // graph number.
    QCOMPARE(first, header->cellRect(model.columnOf(1), 2));
    QCOMPARE(first.bottom() + 1, header->cellRect(model.columnOf(1), 3).top());

    // Frozen columns: an overlay over name, code, class and the button, sharing model and selection.
    view.setFrozenColumnCount(4);
    QVERIFY(view.frozenView());
    QCOMPARE(view.frozenView()->model(), &model);
    QCOMPARE(view.frozenView()->selectionModel(), view.selectionModel());
    QVERIFY(!view.frozenView()->isColumnHidden(3));
    QVERIFY(view.frozenView()->isColumnHidden(4));
}

QTEST_MAIN(TestGridModel)
#include "tst_grid_model.moc"
