#include "AnnualWastePage.h"
#include "OrganizationOps.h"
#include "ReconciliationWindow.h"
#include "ReconciliationWorkbook.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TFormChooseOrg.h"
#include "TMF.h"
#include "TestFolder.h"
#include "WasteRow.h"
#include "Wiring.h"
#include "XlsxReader.h"
#include "YearOps.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using Command = TMF::Command;

namespace {

const QString Paper = u"40512202605"_s;
const QString Glass = u"45110100205"_s;

int annualRow(TDM &dm, int orgId, int yearId, int objectId, const QString &fkko, int graph, double value)
{
    return Sql::scalar(dm.working(),
                       u"insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, %1) values (?, ?, ?, 'отход', ?, 4, ?) "
                       "returning \"_ID_2TP\""_s.arg(WasteGraph::column(graph)),
                       {orgId, yearId, objectId, fkko, value})
        .toInt();
}

QTreeWidgetItem *childWithCode(QTreeWidgetItem *group, const QString &fkko)
{
    for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i)->text(1) == fkko)
            return group->child(i);
    return nullptr;
}

void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// "Сверка" in the main window as start-up wires it: the button opens the list, a double-click finds the row in
// the annual grid, the list goes to a workbook.
class TestReconcileWindow : public QObject
{
    Q_OBJECT

private slots:
    void listFindAndExport();
};

void TestReconcileWindow::listFindAndExport()
{
    TestFolder folder;
    TDM dm(folder.path());
    ScriptedMessenger messenger;
    ScriptedMessenger quiet(true);
    TMF mf(dm, messenger);
    wireCommands(mf);
    mf.createForms();
    mf.organizationManager()->show(); // the first showing opens the databases

    const int orgId = OrganizationOps::add(dm, quiet, u"Ромашка"_s);
    const int previous = YearOps::add(dm, quiet, orgId, u"2016"_s, false).value_or(0);
    const int yearId = YearOps::add(dm, quiet, orgId, u"2017"_s, false).value_or(0);
    QVERIFY(previous > 0 && yearId > 0);
    const int objectA = Sql::scalar(dm.working(), u"insert into OBJECTS (ID_YEAR, NAME) values (?, 'Цех А') returning \"_ID_OBJECT\""_s, {yearId}).toInt();
    const int objectB = Sql::scalar(dm.working(), u"insert into OBJECTS (ID_YEAR, NAME) values (?, 'Цех Б') returning \"_ID_OBJECT\""_s, {yearId}).toInt();
    annualRow(dm, orgId, previous, 0, Paper, 15, 3.0);
    annualRow(dm, orgId, yearId, objectA, Glass, 2, 1.0);
    const int paperRow = annualRow(dm, orgId, yearId, objectB, Paper, 1, 2.0);
    Sql::exec(dm.working(), u"insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, ID_OBJECTNV, NAME, FKKO, DANGERCLASS, "
                             "GARBAGEFORPERIOD) values (?, ?, 1, 0, 'отход', ?, 5, 4)"_s,
              {orgId, yearId, Glass});

    mf.organizationManager()->reload(orgId);
    mf.organizationManager()->chooseButton()->click();
    QCOMPARE(mf.currentYear(), yearId);
    mf.setCurrentObject(objectA);
    mf.hooks().show2tp();

    QAbstractButton *button = mf.button(Command::Reconcile);
    QVERIFY(button);
    QCOMPARE(button->text(), u"Сверка"_s);
    button->click();
    auto *window = mf.findChild<ReconciliationWindow *>();
    QVERIFY(window && window->isVisible());
    QTreeWidget *tree = window->tree();

    // Groups in the order of the kinds, each with its rows.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *years = tree->topLevelItem(0);
    QTreeWidgetItem *quarters = tree->topLevelItem(1);
    QCOMPARE(years->text(0), u"Прошлый год: 1"_s);
    QCOMPARE(quarters->text(0), u"Квартальные отчеты: 3"_s);
    QTreeWidgetItem *paperYear = childWithCode(years, Paper);
    QVERIFY(paperYear);
    QCOMPARE(QStringList({paperYear->text(5), paperYear->text(6), paperYear->text(7)}), QStringList({u"2.000"_s, u"3.000"_s, u"-1.000"_s}));

    // Sorting by the difference keeps the groups and orders the rows inside them.
    QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, {},
                      QPoint(tree->header()->sectionViewportPosition(7) + 10, tree->header()->height() / 2));
    QCOMPARE(tree->sortColumn(), 7);
    QCOMPARE(tree->topLevelItem(0), years);
    QStringList differences;
    for (int i = 0; i < quarters->childCount(); ++i)
        differences << quarters->child(i)->text(7);
    QStringList sorted = differences;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toDouble() < b.toDouble(); });
    if (tree->header()->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(differences, sorted);

    // The row lies in object Б while object А is shown: the grid switches to the whole organization to select it.
    doubleClick(tree, paperYear);
    QCOMPARE(window->statusBar()->currentMessage(), ReconciliationWindow::selectedStatus());
    QCOMPARE(mf.currentObject(), 0);
    auto *page = mf.findChild<AnnualWastePage *>();
    QVERIFY(page);
    QCOMPARE(page->currentEntry(), page->table().indexOf(paperRow));

    // Glass of class 5 exists only in the quarters: a hint, the grid keeps its row.
    QTreeWidgetItem *onlyQuarterly = nullptr;
    for (int i = 0; i < quarters->childCount(); ++i)
        if (quarters->child(i)->text(3) == u"5"_s)
            onlyQuarterly = quarters->child(i);
    QVERIFY(onlyQuarterly);
    QCOMPARE(onlyQuarterly->text(5), ReconciliationWindow::absentText());
    doubleClick(tree, onlyQuarterly);
    QCOMPARE(window->statusBar()->currentMessage(), ReconciliationWindow::notInAnnualHint());
    QCOMPARE(page->currentEntry(), page->table().indexOf(paperRow));

    if (!qEnvironmentVariableIsEmpty("K2TP_SCREENSHOT"))
        window->grab().save(qEnvironmentVariable("K2TP_SCREENSHOT"));

    // Export through the button; the workbook holds the list as shown before sorting.
    const QString path = folder.file(u"сверка.xlsx"_s);
    window->chooseExportPath = [&path] { return path; };
    QPushButton *exportButton = nullptr;
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == u"Экспорт в Excel"_s)
            exportButton = b;
    QVERIFY(exportButton && exportButton->isEnabled());
    exportButton->click();
    QVERIFY(messenger.texts().isEmpty());
    const XlsxReader book(path);
    QCOMPARE(book.sheets().size(), 1);
    QCOMPARE(book.cell(0, u"A1"_s).value, ReconciliationWorkbook::columnCaption(0));
    QCOMPARE(book.cell(0, u"A2"_s).value, u"Прошлый год"_s);
    QCOMPARE(book.cell(0, u"B2"_s).value, Paper);
    QCOMPARE(book.cell(0, u"F2"_s).number(), 2.0);
    QCOMPARE(book.cell(0, u"G2"_s).number(), 3.0);
    QCOMPARE(book.cell(0, u"H2"_s).number(), -1.0);
    QVERIFY(book.cell(0, u"A5"_s).value.startsWith(u"Квартальные"_s));
    QVERIFY(book.cell(0, u"A6"_s).value.isEmpty());

    // A folder that cannot take the file: an error box, nothing half written.
    const QString bad = folder.file(u"нет/сверка.xlsx"_s);
    window->chooseExportPath = [&bad] { return bad; };
    exportButton->click();
    QCOMPARE(messenger.texts(), QStringList{ReconciliationWorkbook::failedText(bad)});

    // The command again brings the same window back with a fresh comparison.
    Sql::exec(dm.working(), u"update \"2TP\" set GARBAGEONSTARTPERIOD = 3 where \"_ID_2TP\" = ?"_s, {paperRow});
    button->click();
    QCOMPARE(mf.findChildren<ReconciliationWindow *>().size(), 1);
    QCOMPARE(window->tree()->topLevelItemCount(), 1);
    window->close();

    // The XML command of the window asks before going on; Cancel writes nothing.
    mf.setCurrentObject(objectA);
    messenger.clear();
    mf.runCommand(Command::ExportXml);
    QCOMPARE(messenger.texts(), QStringList{Reconciliation::question()});
    QVERIFY(!QDir(folder.file(u"Отчеты"_s)).exists());
}

QTEST_MAIN(TestReconcileWindow)
#include "tst_reconcile_window.moc"
