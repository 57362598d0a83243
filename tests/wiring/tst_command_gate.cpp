/*
 * Checks that the main window's commands pass through a gate that first posts a value still being
 * typed into a grid. One test checks that every button, tab bar and menu item of the window is
 * gated. Others check that a typed value reaches the database before a command's first window, and
 * that a failed post stops the command and keeps the value pending. Further tests check that
 * progress windows never cover a dialog waiting for the user, that the import's objects dialog
 * cancels or proceeds, and that the catalogue picker writes nothing when its search finds nothing.
 * Each test builds a fresh GateWindow. It creates a ModalDriver before pressing the command, so
 * the driver's timer answers the modal windows in their nested event loops. It then waits briefly
 * before reading the database.
 */
#include "GateWindow.h"
#include "ImportFixture.h"

#include "TFormChooseRecord.h"
#include "TFormChooseYear.h"
#include "TFormEditObjectsNV.h"
#include "TFormExport.h"
#include "TFormFKKO.h"
#include "TFormImport.h"
#include "TFormLog.h"
#include "TFormObjects.h"
#include "TFormPickObject.h"
#include "TPathDialog.h"
#include "TRibbon.h"

#include <QAction>
#include <QDesktopServices>
#include <QDirIterator>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

#include "../reports/XlsxReader.h"

using Command = TMF::Command;

namespace {

// Opening a report with the desktop's application is only recorded.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Registering for the file scheme sends QDesktopServices::openUrl calls for local files to
    // open instead of an application; the destructor removes the handler when the object goes
    // away.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl &url) { paths << url.toLocalFile(); }
};

QStringList filesUnder(const QString &folder, const QString &pattern)
{
    QStringList files;
    // The search is recursive and returns only files, so reports written anywhere under the test
    // folder are found.
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// A progress window of an operation that is visible now.
bool progressVisible()
{
    // Any visible QProgressBar in the application counts, whichever window holds it.
    for (QWidget *w : QApplication::allWidgets())
        if (qobject_cast<QProgressBar *>(w) && w->isVisible())
            return true;
    return false;
}

void makePostFail(TDM &dm, const QString &table)
{
    // Only UPDATE is blocked, and the fixture's rows already exist, so posting an edited cell
    // fails with this message while inserts still work; the fixed names mean this runs once per
    // database.
    Sql::exec(dm.working(), QStringLiteral("CREATE EXCEPTION E_GATE_TEST 'Запись строки запрещена'"));
    Sql::exec(dm.working(), QStringLiteral("CREATE TRIGGER T_GATE_TEST FOR \"%1\" BEFORE UPDATE AS BEGIN EXCEPTION E_GATE_TEST; END")
                                .arg(table));
}

void letPostSucceed(TDM &dm)
{
    // The exception is left in place; only the trigger goes, so updates succeed again.
    Sql::exec(dm.working(), QStringLiteral("DROP TRIGGER T_GATE_TEST"));
}

} // namespace

class TestCommandGate : public QObject
{
    Q_OBJECT

private slots:
    void everyControlPassesTheGate();
    void typedValueIsPostedFirst_data();
    void typedValueIsPostedFirst();
    void failedPostStopsTheCommand_data();
    void failedPostStopsTheCommand();
    void progressNeverCoversAWindowThatWaits();
    void objectsDialogCancelsTheImport_data();
    void objectsDialogCancelsTheImport();
    void pickerWritesNoEmptyChoice_data();
    void pickerWritesNoEmptyChoice();
};

// Every control is found through the window's children, so a control added without gating fails
// this test with its text or object name.
void TestCommandGate::everyControlPassesTheGate()
{
    GateWindow w;
    QStringList missing;
    // Every button of the window itself (not of its dialogs), the tab bars, every menu item.
    for (QAbstractButton *b : w.mf->findChildren<QAbstractButton *>()) {
        // Display-only boxes (the requisites' check marks) take no input at all.
        if (b->window() != w.mf.get() || (b->testAttribute(Qt::WA_TransparentForMouseEvents) && b->focusPolicy() == Qt::NoFocus))
            continue;
        // The grids' corner buttons and a tab bar's scroll arrows are parts of those controls, not commands.
        bool part = qobject_cast<QTabBar *>(b->parentWidget()) != nullptr;
        for (QWidget *p = b->parentWidget(); p && !part; p = p->parentWidget())
            part = qobject_cast<QAbstractItemView *>(p) != nullptr;
        if (!part && !w.mf->isGated(b))
            missing << QStringLiteral("button «%1» %2").arg(b->text(), b->toolTip());
    }
    for (QTabBar *bar : w.mf->findChildren<QTabBar *>())
        if (bar->window() == w.mf.get() && !w.mf->isGated(bar))
            missing << QStringLiteral("tab bar %1").arg(bar->objectName());
    // Besides the application menu, any action bound to a widget of this window is checked; an
    // action found both ways is checked twice.
    QList<QAction *> actions = w.mf->applicationMenu()->actions();
    for (QAction *a : w.mf->findChildren<QAction *>())
        for (QObject *o : a->associatedObjects())
            if (auto *widget = qobject_cast<QWidget *>(o); widget && widget->window() == w.mf.get())
                actions << a;
    // Separators are not counted, so the check below requires at least five real items.
    int menuItems = 0;
    for (QAction *a : std::as_const(actions)) {
        if (a->isSeparator())
            continue;
        ++menuItems;
        if (!w.mf->isGated(a))
            missing << QStringLiteral("action «%1»").arg(a->text());
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    QVERIFY(menuItems >= 5); // the application menu was seen
}

// Each command is pressed with a value typed into a cell and the editor still open. `atFirstWindow`: the value
// must be in the database when the command's first window shows (or at the end when it shows none).
void TestCommandGate::typedValueIsPostedFirst_data()
{
    QTest::addColumn<bool>("annual");
    QTest::addColumn<QString>("trigger");
    // posted is false only for quarter 1, where the press changes nothing because that quarter is
    // already shown.
    QTest::addColumn<bool>("posted");
    QTest::newRow("Excel report") << true << "excel" << true;
    QTest::newRow("XML report") << true << "xml" << true;
    QTest::newRow("carry-over") << true << "carry-over" << true;
    QTest::newRow("choose year") << true << "year" << true;
    QTest::newRow("choose object") << true << "object" << true;
    QTest::newRow("object manager") << true << "objects" << true;
    QTest::newRow("organization manager") << true << "organization" << true;
    // Tab index 5 is simply a tab other than the current one.
    QTest::newRow("menu tab") << true << "tab" << true;
    QTest::newRow("window closed, Cancel") << true << "close" << true;
    QTest::newRow("Выход, OK") << true << "exit" << true;
    QTest::newRow("quarter 2") << false << "quarter 2" << true;
    QTest::newRow("quarter 1 already shown") << false << "quarter 1" << false;
    QTest::newRow("build the annual table") << false << "build" << true;
}

void TestCommandGate::typedValueIsPostedFirst()
{
    QFETCH(bool, annual);
    QFETCH(QString, trigger);
    QFETCH(bool, posted);
    GateWindow w;
    OpenedUrls opened;
    const QString column = QStringLiteral("GARBAGEFORPERIOD");
    // The value before typing is 1.0 for the annual row and 2.0 for the quarterly row.
    const double before = w.stored(annual, column).toDouble();
    // The text uses a comma as the decimal separator and is expected to be stored as 12.5.
    QVERIFY(w.typeInto(annual, 2, QStringLiteral("12,5")));

    QVariant atFirstWindow;
    // The export form saves to the default folder. The question about opening the folder is
    // declined. The exit question is cancelled for close and confirmed for every other trigger. A
    // record chooser takes its current candidate.
    ModalDriver driver({on<TFormExport>([](TFormExport *f) {
                            for (QPushButton *b : f->findChildren<QPushButton *>())
                                if (b->text() == QStringLiteral("Сохранить в папку по умолчанию"))
                                    b->click();
                        }),
                        answer(QStringLiteral("Открыть папку"), QStringLiteral("Отмена")),
                        answer(QStringLiteral("Завершить работу программы?"), trigger == QLatin1String("close") ? QStringLiteral("Отмена")
                                                                                                                  : QStringLiteral("OK")),
                        on<TFormChooseRecord>([](TFormChooseRecord *f) { f->choose(); })});
    // Only the first window's moment is recorded, which is when the typed value must already be
    // stored.
    driver.onEveryWindow = [&](QWidget *) {
        if (!atFirstWindow.isValid())
            atFirstWindow = w.stored(annual, column);
    };

    if (trigger == QLatin1String("excel"))
        w.mf->button(Command::ExportExcel)->click();
    else if (trigger == QLatin1String("xml"))
        w.mf->button(Command::ExportXml)->click();
    else if (trigger == QLatin1String("carry-over"))
        w.mf->button(Command::CarryOver)->click();
    else if (trigger == QLatin1String("year"))
        w.mf->button(Command::ChooseYear)->click();
    else if (trigger == QLatin1String("object"))
        w.mf->button(Command::ChooseObject)->click();
    else if (trigger == QLatin1String("objects"))
        w.mf->button(Command::ObjectManager)->click();
    else if (trigger == QLatin1String("organization"))
        w.mf->button(Command::OrganizationManager)->click();
    else if (trigger == QLatin1String("tab"))
        w.mf->ribbon()->tabBar()->setCurrentIndex(5);
    else if (trigger == QLatin1String("close"))
        w.mf->close();
    else if (trigger == QLatin1String("exit"))
        w.mf->applicationMenu()->actions().last()->trigger();
    else if (trigger == QLatin1String("quarter 2"))
        w.mf->quarterButton(2)->click();
    else if (trigger == QLatin1String("quarter 1"))
        w.mf->quarterButton(1)->click();
    else if (trigger == QLatin1String("build"))
        w.mf->button(Command::BuildAnnual)->click();
    // The wait lets the driver's 20 ms timer and any queued work finish before the database is
    // read.
    QTest::qWait(50);

    // When no window showed, the final stored value stands in for the first-window check.
    const QVariant first = atFirstWindow.isValid() ? atFirstWindow : w.stored(annual, column);
    QCOMPARE(first.toDouble(), posted ? 12.5 : before);
    QCOMPARE(w.stored(annual, column).toDouble(), posted ? 12.5 : before);
    // No message box whose whole text is the error caption may have appeared.
    QVERIFY2(!driver.seen.contains(QStringLiteral("Ошибка")), qPrintable(driver.seen.join(u'|')));

    if (trigger == QLatin1String("excel")) {
        const QStringList books = filesUnder(w.folder.path(), QStringLiteral("*.xlsx"));
        QCOMPARE(books.size(), 1);
        bool found = false;
        const XlsxReader book(books.first());
        for (const XlsxReader::Sheet &sheet : book.sheets())
            for (const XlsxReader::Cell &cell : sheet.cells)
                found = found || (cell.type.isEmpty() && qFuzzyCompare(cell.number(), 12.5));
        QVERIFY2(found, "the workbook holds the typed value");
    } else if (trigger == QLatin1String("xml")) {
        const QStringList reports = filesUnder(w.folder.path(), QStringLiteral("*.xml"));
        QCOMPARE(reports.size(), 1);
        QFile file(reports.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The XML report writes the value with six decimals, so 12.5 appears as 12.500000.
        QVERIFY(file.readAll().contains("<TP2_FORMING>12.500000</TP2_FORMING>"));
    } else if (trigger == QLatin1String("carry-over")) {
        // The carry-over's graph 1 is not overwritten by the row typed before it.
        QCOMPARE(w.stored(true, QStringLiteral("GARBAGEONSTARTPERIOD")).toDouble(), GateWindow::kPreviousEnd);
        // The end is the carried start plus the typed period value: 7.0 + 12.5 = 19.5.
        QCOMPARE(w.stored(true, QStringLiteral("GARBAGEONENDPERIOD")).toDouble(), GateWindow::kPreviousEnd + 12.5);
    } else if (trigger == QLatin1String("build")) {
        // The year's annual rows sum to 12.5 alone, so the build used the posted quarterly value
        // and the earlier 1.0 is not part of the sum.
        QCOMPARE(Sql::scalar(w.dm.working(), QStringLiteral("select sum(GARBAGEFORPERIOD) from \"2TP\" where ID_YEAR=?"), {w.yearId})
                     .toDouble(),
                 12.5);
    } else if (trigger == QLatin1String("quarter 1")) {
        // Nothing happened: the editor is still open with the text.
        auto *editor = w.quarterlyPage()->grid()->view()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("12,5"));
    } else if (trigger == QLatin1String("close")) {
        // Cancelling the exit question keeps the window open and not ending.
        QVERIFY(w.mf->isVisible());
        QVERIFY(!w.mf->isEnding());
    } else if (trigger == QLatin1String("exit")) {
        // Confirming the exit question leaves the window ending.
        QVERIFY(w.mf->isEnding());
    }
}

// A post that fails stops the command: its error is shown, nothing else happens, the typed value stays and is
// written by the next command once the database takes it.
void TestCommandGate::failedPostStopsTheCommand_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Excel report") << "excel";
    QTest::newRow("menu tab") << "tab";
    QTest::newRow("window closed") << "close";
    QTest::newRow("quarter 2") << "quarter";
}

void TestCommandGate::failedPostStopsTheCommand()
{
    QFETCH(QString, trigger);
    GateWindow w;
    // Only the quarter trigger works on the quarterly grid, and so on 2TP_QUARTERS; the others
    // edit the annual row.
    const bool annual = trigger != QLatin1String("quarter");
    makePostFail(w.dm, annual ? QStringLiteral("2TP") : QStringLiteral("2TP_QUARTERS"));
    QVERIFY(w.typeInto(annual, 2, QStringLiteral("12,5")));
    // The tab is recorded to show that a tab switch was stopped by the failed post.
    const int tab = w.mf->ribbon()->currentTab();
    auto press = [&] {
        if (trigger == QLatin1String("excel"))
            w.mf->button(Command::ExportExcel)->click();
        else if (trigger == QLatin1String("tab"))
            w.mf->ribbon()->tabBar()->setCurrentIndex(5);
        else if (trigger == QLatin1String("close"))
            w.mf->close();
        else
            w.mf->quarterButton(2)->click();
    };
    {
        // The driver lives in its own block so its timer stops before the second press; the only
        // box expected is the error, answered with its accept button.
        ModalDriver driver;
        press();
        QTest::qWait(50);
        // Exactly one window means the command showed the error and nothing else.
        QCOMPARE(driver.seen.size(), 1);
        QVERIFY2(driver.seen.first().contains(QStringLiteral("Запись строки запрещена")), qPrintable(driver.seen.join(u'|')));
    }
    // The stored value is unchanged: 2.0 - 1.0 = 1.0 for the annual row, and 2.0 for the quarterly
    // one.
    QCOMPARE(w.stored(annual, QStringLiteral("GARBAGEFORPERIOD")).toDouble(), 2.0 - (annual ? 1.0 : 0.0));
    QCOMPARE(w.mf->ribbon()->currentTab(), tab);
    QCOMPARE(w.mf->currentQuarter(), 1);
    QVERIFY(w.mf->isVisible());
    const auto *model = static_cast<WasteGridModel *>((annual ? static_cast<WastePageBase *>(w.annualPage())
                                                              : static_cast<WastePageBase *>(w.quarterlyPage()))
                                                          ->grid()->model());
    // The model still holds the unposted entry with the typed 12.5 in graph 2.
    QVERIFY(model->pendingEntry() >= 0);
    QCOMPARE(*model->table().row(model->pendingEntry()).graph(2), 12.5);

    letPostSucceed(w.dm);
    // For close, the exit question is cancelled, so the window stays and the post can be checked.
    ModalDriver driver({answer(QStringLiteral("Завершить работу программы?"), QStringLiteral("Отмена"))});
    press();
    QTest::qWait(50);
    QCOMPARE(w.stored(annual, QStringLiteral("GARBAGEFORPERIOD")).toDouble(), 12.5);
}

// The progress window of the carry-over never lies over the question or the chooser, however long they stay.
void TestCommandGate::progressNeverCoversAWindowThatWaits()
{
    GateWindow w;
    // Two candidates in 2015 for the row, and enough rows of 2016 that the run takes its time.
    const QSqlDatabase db = w.dm.working();
    // The 2015 row is copied with an end of 3, so the 2016 row now has two candidates in 2015:
    // ends 7 and 3.
    Sql::exec(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEONENDPERIOD) "
                                 "select ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, 3 from \"2TP\" where ID_YEAR=?"),
              {w.previousYearId});
    // These 400 rows have no 2015 match; they only make the run long enough for a progress window
    // to appear.
    for (int i = 0; i < 400; ++i)
        Sql::exec(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEFORPERIOD) "
                                     "values (?, ?, ?, 'Без пары', '73310001724', 5, 1)"),
                  {w.orgId, w.yearId, w.objectId});
    // The page is shown again so that it holds the rows just inserted.
    w.mf->hooks().show2tp();
    QStringList coveredBy;
    int windows = 0;
    ModalDriver driver({on<TFormChooseRecord>([&](TFormChooseRecord *f) {
        // The user takes a while to decide; the progress window would have shown by now.
        QTest::qWait(700);
        if (progressVisible())
            coveredBy << QStringLiteral("chooser");
        // Candidate row 1 is chosen, and the check below expects it to carry the end of 3.
        f->candidateGrid()->setCurrentCell(1, 0);
        f->choose();
    })});
    // Every window is counted, and a visible progress window at that moment is recorded under the
    // window's seen name.
    driver.onEveryWindow = [&](QWidget *) {
        ++windows;
        if (progressVisible())
            coveredBy << driver.seen.last();
    };
    w.mf->button(Command::CarryOver)->click();
    QTest::qWait(50);
    QVERIFY2(coveredBy.isEmpty(), qPrintable(coveredBy.join(u'|')));
    QCOMPARE(windows, 2); // the question, the chooser
    // The chosen candidate's end of 3 became graph 1 of the 2016 row.
    QCOMPARE(w.stored(true, QStringLiteral("GARBAGEONSTARTPERIOD")).toDouble(), 3.0);
    QVERIFY(!progressVisible());
}

// The import's objects dialog: "Отмена" ends the import before anything is written, the quarter's rows stay;
// "Продолжить" imports. No progress window covers the dialog or the questions.
void TestCommandGate::objectsDialogCancelsTheImport_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Отмена") << true;
    QTest::newRow("Продолжить") << false;
}

void TestCommandGate::objectsDialogCancelsTheImport()
{
    QFETCH(bool, cancel);
    GateWindow w;
    QTemporaryDir sources;
    QuarterReport report;
    // The first argument cycles through 2, 3 and 1 (id 1 gives 2, id 3 gives 1), so the lines
    // spread over three values in turn.
    for (int id = 1; id <= 300; ++id)
        report.wasteFact << wasteLine(1 + id % 3, id);
    for (int id = 1; id <= 300; ++id)
        report.klotx << klotxLine(1 + id % 3, id, kCodeA);
    report.writeFolder(sources.filePath(QStringLiteral("report")));
    const auto count = [&](const QString &table) {
        return Sql::scalar(w.dm.working(), QStringLiteral("select count(*) from %1 where ID_YEAR=? and QUARTER=1").arg(table), {w.yearId})
            .toInt();
    };
    QStringList coveredBy;
    // The import form takes XML, the path dialog is given the report folder, the objects dialog
    // waits 700 ms before checking for a progress window and then proceeds or cancels, and the log
    // is closed.
    ModalDriver driver({on<TFormImport>([](TFormImport *f) { f->xmlButton()->click(); }),
                        on<TPathDialog>([&](TPathDialog *d) {
                            d->findChild<QLineEdit *>(QStringLiteral("address"))
                                ->setText(QDir::toNativeSeparators(sources.filePath(QStringLiteral("report"))));
                            d->goToTyped();
                            d->accept();
                        }),
                        on<TFormEditObjectsNV>([&](TFormEditObjectsNV *f) {
                            QTest::qWait(700);
                            if (progressVisible())
                                coveredBy << QStringLiteral("objects dialog");
                            if (!cancel) {
                                f->proceed();
                                return;
                            }
                            for (QPushButton *b : f->findChildren<QPushButton *>())
                                if (b->text() == QStringLiteral("Отмена"))
                                    b->click();
                        }),
                        on<TFormLog>([](TFormLog *l) { l->closeButton()->click(); })});
    driver.onEveryWindow = [&](QWidget *) {
        if (progressVisible())
            coveredBy << driver.seen.last();
    };
    w.mf->button(Command::ImportXml)->click();
    QTest::qWait(50);
    QVERIFY2(coveredBy.isEmpty(), qPrintable(coveredBy.join(u'|')));
    QVERIFY2(driver.seen.contains(QStringLiteral("TFormEditObjectsNV")), qPrintable(driver.seen.join(u'|')));
    // The cancellation message must appear only when the dialog was cancelled.
    QCOMPARE(driver.seen.contains(QStringLiteral("Загрузка данных отменена.")), cancel);
    // On cancel, the fixture's single quarterly row and single ObjectsNV entry remain; on proceed,
    // the imported 300 rows and three entries replace them.
    QCOMPARE(count(QStringLiteral("\"2TP_QUARTERS\"")), cancel ? 1 : 300);
    QCOMPARE(count(QStringLiteral("ObjectsNV")), cancel ? 1 : 3);
    QVERIFY(!progressVisible());
}

// The catalogue picker in add and in replace mode: a search that finds nothing disables "Выбрать", and neither
// the button nor Enter writes a row.
void TestCommandGate::pickerWritesNoEmptyChoice_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("add") << false;
    QTest::newRow("replace") << true;
}

void TestCommandGate::pickerWritesNoEmptyChoice()
{
    QFETCH(bool, replace);
    GateWindow w;
    w.mf->show();
    w.mf->selectMenuTab(int(TMF::Page::Annual) + 1);
    const auto rows = [&] {
        return Sql::scalar(w.dm.working(), QStringLiteral("select count(*) from \"2TP\" where ID_YEAR=?"), {w.yearId}).toInt();
    };
    bool disabled = false;
    ModalDriver driver({on<TFormFKKO>([&](TFormFKKO *f) {
        for (QLineEdit *field : f->findChildren<QLineEdit *>())
            if (field->isVisible()) {
                // Typing into the first visible field gives a search that matches nothing.
                QTest::keyClicks(field, QStringLiteral("zzzz"));
                break;
            }
        QPushButton *choose = nullptr;
        for (QPushButton *b : f->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Выбрать"))
                choose = b;
        // disabled stays false if no "Выбрать" button was found.
        disabled = choose && !choose->isEnabled();
        // click does nothing on a disabled button, and neither key press below may choose
        // anything, before reject closes the picker.
        choose->click();
        QTest::keyClick(f->findChild<QTableView *>(), Qt::Key_Return);
        QTest::keyClick(f, Qt::Key_Return);
        f->reject();
    })});
    if (replace) {
        GridTableView *view = w.annualPage()->grid()->view();
        auto *model = w.annualPage()->model();
        int row = 0;
        // The first row holding an entry is activated on its Name column, which opens the picker
        // in replace mode.
        while (model->entryAt(row) < 0)
            ++row;
        const QModelIndex name = model->index(row, model->columnOf(WasteGridModel::Name));
        view->setCurrentIndex(name);
        emit view->entryActivated(name);
    } else {
        w.mf->button(Command::AddWaste)->click();
    }
    QTest::qWait(50);
    QVERIFY2(driver.seen.contains(QStringLiteral("TFormFKKO")), qPrintable(driver.seen.join(u'|')));
    QVERIFY(disabled);
    // The year still has one row, and its name, code and class are the fixture's.
    QCOMPARE(rows(), 1);
    QCOMPARE(w.stored(true, QStringLiteral("NAME")).toString(), QStringLiteral("Мусор от офисных помещений"));
    QCOMPARE(w.stored(true, QStringLiteral("FKKO")).toString(), GateWindow::kCode);
    QCOMPARE(w.stored(true, QStringLiteral("DANGERCLASS")).toInt(), 4);
}

// QTEST_MAIN creates the application and runs every private slot as a test.
QTEST_MAIN(TestCommandGate)
#include "tst_command_gate.moc"
