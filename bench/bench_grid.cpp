/*
 * Benchmarks the waste grid pages on the offscreen platform, or, with --preview and a view name,
 * opens real windows over a small data set. fill writes one organization year with objects, annual
 * rows and quarterly rows directly in SQL. The pages are then built over a WasteUiContext and
 * timed: loading, scrolling, collapsing and expanding a group, posting an edit, and keystrokes in
 * the catalogue search. Peak resident memory is read from /proc at the end. paint makes every
 * timing include the drawing.
 */
#include "BenchUtil.h"

#include "AnnualGridModel.h"
#include "AnnualTable.h"
#include "AnnualWastePage.h"
#include "BurialFieldsBinding.h"
#include "CatalogueSearch.h"
#include "DatabaseCreator.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "OrganizationOps.h"
#include "OwnWasteList.h"
#include "QuarterlyWastePage.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TFormFKKO.h"
#include "TFormFKKOPick.h"
#include "TFormFKKOQ.h"
#include "TFormSettings.h"
#include "WasteUiContext.h"
#include "WidgetMessenger.h"
#include "YearOps.h"

#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <random>

namespace {

// Ids produced by fill: the organization, its one year, and that year's objects in creation order.
struct Demo
{
    int org = 0;
    int year = 0;
    QList<int> objects;
};

// An organization with one year, `objects` objects and `annualRows` annual rows spread over them and classes
// 1..5 (plus a few of class 0), and `quarterRows` rows of quarter 1 over five objects of negative impact.
Demo fill(TDM &dm, int objects, int annualRows, int quarterRows, int classes)
{
    ScriptedMessenger messenger(true);
    Demo demo;
    const QSqlDatabase db = dm.working();
    demo.org = OrganizationOps::add(dm, messenger, QStringLiteral("АО «Северный горно-обогатительный комбинат»"));
    demo.year = *YearOps::add(dm, messenger, demo.org, QStringLiteral("2024"), true);
    Transaction t(db);
    // The objects that YearOps::add already made for the year come first and are all renamed. The
    // loop below adds only as many as are needed to reach `objects`.
    QSqlQuery first = Sql::exec(db, QStringLiteral("select \"_ID_OBJECT\" from OBJECTS where ID_YEAR = ?"), {demo.year});
    while (first.next())
        demo.objects << first.value(0).toInt();
    Sql::exec(db, QStringLiteral("update OBJECTS set NAME = ? where ID_YEAR = ?"), {QStringLiteral("Промплощадка № 1"), demo.year});
    for (int i = int(demo.objects.size()); i < objects; ++i) {
        const int id = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECT"));
        Sql::exec(db, QStringLiteral("insert into OBJECTS (\"_ID_OBJECT\", ID_YEAR, NAME) values (?, ?, ?)"),
                  {id, demo.year, QStringLiteral("Промплощадка № %1").arg(i + 1)});
        demo.objects << id;
    }
    const QStringList names{
        QStringLiteral("Лампы ртутные, ртутно-кварцевые, люминесцентные, утратившие потребительские свойства"),
        QStringLiteral("Аккумуляторы свинцовые отработанные неповрежденные, с электролитом"),
        QStringLiteral("Отходы минеральных масел моторных"),
        QStringLiteral("Обтирочный материал, загрязненный нефтью или нефтепродуктами (содержание нефти или нефтепродуктов менее 15 %)"),
        QStringLiteral("Мусор от офисных и бытовых помещений организаций несортированный (исключая крупногабаритный)"),
        QStringLiteral("Лом и отходы, содержащие незагрязненные черные металлы в виде изделий, кусков, несортированные")};
    const QStringList codes{QStringLiteral("47110101521"), QStringLiteral("92011001532"), QStringLiteral("40611001313"),
                            QStringLiteral("91920401603"), QStringLiteral("73310001724"), QStringLiteral("46101001205")};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tonnes(0, 250000);
    QSqlQuery annual = Sql::prepare(db, QStringLiteral(
        "insert into \"2TP\" (\"_ID_2TP\", ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, "
        "GARBAGEFROMOTHERORGTOTAL, GARBAGEFROMOTHERORGIMPORT, GARBAGEUSING, GARBAGETOOTHERORGTOUSING, "
        "GARBAGEONOWNOBJECTSTOSTORAGE, ID_OBJECT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < annualRows; ++i) {
        // kind cycles through `classes` kinds; name and code use kind modulo the six entries. The
        // class is kind % 5 + 1, except that rows with i % 97 == 5 get class 0. For example, with
        // 60 classes, row 102 has kind 42 and would be class 3, but gets class 0.
        const int kind = i % classes;
        const int cls = i % 97 == 5 ? 0 : (kind % 5) + 1;
        const double start = tonnes(random) / 1000.0;
        const double made = tonnes(random) / 1000.0;
        // Every 7th row receives 1.5 t from other organizations, and every 11th row imports 2.0 t.
        const double received = i % 7 == 0 ? 1.5 : 0.0;
        const double imported = i % 11 == 0 ? 2.0 : 0.0; // above graph 3 now and then: drawn red
        // Ids are written explicitly from 1. With more than 100 rows, each name gets its row
        // number appended. The later graphs are made / 2, made / 4 (plus made again on every 13th
        // row) and made / 8. Rows go to objects round-robin.
        Sql::run(annual, {i + 1, demo.org, demo.year, names.at(kind % names.size()) + (annualRows > 100 ? QStringLiteral(" %1").arg(i) : QString()),
                          codes.at(kind % codes.size()), cls, start, made, received, imported, made / 2,
                          made / 4 + (i % 13 == 0 ? made : 0.0), made / 8, demo.objects.at(i % demo.objects.size())});
    }
    // Moves the generator past the explicitly written ids, so later inserts that draw from it do
    // not collide with them.
    Sql::exec(db, QStringLiteral("set generator GEN_ID_2TP to %1").arg(annualRows + 1));
    QList<int> nv;
    // Five negative-impact objects of quarter 1, with ID_NV 1 to 5. The quarterly rows are spread
    // over them round-robin.
    for (int i = 0; i < 5; ++i) {
        const int id = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECTNV"));
        Sql::exec(db, QStringLiteral("insert into OBJECTSNV (\"_ID_OBJECTNV\", ID_YEAR, QUARTER, ID_NV, NAMENV) values (?, ?, 1, ?, ?)"),
                  {id, demo.year, i + 1, QStringLiteral("Котельная цеха № %1").arg(i + 1)});
        nv << id;
    }
    QSqlQuery quarterly = Sql::prepare(db, QStringLiteral(
        "insert into \"2TP_QUARTERS\" (\"_ID_2TPQ\", ID_ORG, ID_YEAR, QUARTER, NAME, FKKO, DANGERCLASS, GARBAGEFORPERIOD, "
        "GARBAGEUSING, ID_OBJECTNV) values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < quarterRows; ++i) {
        const int kind = i % classes;
        Sql::run(quarterly, {i + 1, demo.org, demo.year, names.at(kind % names.size()), codes.at(kind % codes.size()),
                             (kind % 5) + 1, tonnes(random) / 1000.0, tonnes(random) / 3000.0, nv.at(i % nv.size())});
    }
    // Moves the quarterly generator past the explicit ids, as for the annual table.
    Sql::exec(db, QStringLiteral("set generator GEN_ID_2TPQ to %1").arg(quarterRows + 1));
    t.commit();
    return demo;
}

// Returns VmHWM, the peak resident set in kB. A line such as "VmHWM:   123456 kB" gives 123456.
// Returns 0 when the file cannot be opened or lacks the line.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void paint(QWidget *w)
{
    // repaint draws synchronously; processEvents then handles whatever that drawing posted.
    w->repaint();
    QApplication::processEvents();
}

// A window like the main one: a tool bar per tab standing for the ribbon, the two pages as tabs.
int preview(const QString &what, WasteUiContext &context, const QString &iniPath)
{
    WidgetMessenger messenger;
    // The context's messenger is switched to one that shows real boxes. The messenger lives until
    // exec returns.
    context.messenger = &messenger;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestrivan Форма 2-ТП (отходы) - [АО «Северный ГОК»]"));
    auto *tabs = new QTabWidget(&window);
    auto *annual = new AnnualWastePage(context, tabs);
    auto *quarterly = new QuarterlyWastePage(context, tabs);
    tabs->addTab(quarterly, QStringLiteral("Квартальные отчеты"));
    tabs->addTab(annual, QStringLiteral("Форма 2-ТП"));
    window.setCentralWidget(tabs);
    auto *bar = window.addToolBar(QStringLiteral("Форма 2-ТП (отходы)"));
    auto *count = new QLineEdit;
    auto *notStandard = new QLineEdit;
    auto *area = new QLineEdit;
    for (QLineEdit *edit : {count, notStandard, area}) {
        edit->setFixedWidth(60);
        bar->addWidget(edit);
    }
    // The binding fills the three tool bar edits for the current year through showYear.
    auto *burial = new BurialFieldsBinding(context, count, notStandard, area, &window);
    burial->showYear();
    bar->addSeparator();
    bar->addAction(annual->addWasteAction());
    bar->addAction(annual->deleteWasteAction());
    bar->addSeparator();
    bar->addActions(quarterly->quarterGroup()->actions());
    bar->addAction(quarterly->addWasteAction());
    bar->addAction(quarterly->deleteWasteAction());
    bar->addAction(quarterly->clearTableAction());
    window.resize(1366, 740);
    window.show();
    // annual, object and scrolled open the annual tab. object and scrolled show it with show2tp(5,
    // …), and the assignment inside the call also sets the selection's objectId to 1.
    if (what == QLatin1String("annual") || what == QLatin1String("object") || what == QLatin1String("scrolled")) {
        tabs->setCurrentWidget(annual);
        if (what != QLatin1String("annual"))
            annual->show2tp(5, context.selection->objectId = 1);
        if (what == QLatin1String("scrolled"))
            QTimer::singleShot(300, [annual] {
                annual->grid()->view()->horizontalScrollBar()->setValue(600);
                annual->grid()->view()->setCurrentIndex(annual->model()->index(3, 9));
                annual->grid()->view()->setFocus();
            });
    }
    // Built for every view but shown only for "settings". Like the other locals, it lives until
    // exec returns, so the lambda below can capture them by reference.
    TFormSettings settings(iniPath, context.display, &window);
    QTimer::singleShot(200, [&] {
        if (what == QLatin1String("picker") || what == QLatin1String("own")) {
            // "own" opens the picker on page 1; "picker" types a name fragment into the search
            // instead.
            auto *picker = new TFormFKKO(context, annual->table(), false, -1, &window);
            if (what == QLatin1String("own"))
                picker->pages()->setCurrentIndex(1);
            else
                picker->search()->nameEdit()->setText(QStringLiteral("ртут"));
            picker->show();
        } else if (what == QLatin1String("pick")) {
            auto *pick = new TFormFKKOPick(context, 0, &window);
            pick->search()->codeEdit()->setText(QStringLiteral("4711"));
            pick->show();
        } else if (what == QLatin1String("settings")) {
            settings.show();
        }
    });
    return QApplication::exec();
}

} // namespace

// The waste grids with 20,000 annual rows in the whole-organization view: load to first paint, scrolling,
// expanding a group, typing in the catalogue search, peak memory. "--preview annual|object|scrolled|picker|own|pick|
// settings" shows the windows over a few dozen rows instead (for looking at them).
int main(int argc, char **argv)
{
    // Preview needs both the flag and a view name. Otherwise the offscreen platform is used,
    // unless QT_QPA_PLATFORM is already set.
    const bool previewMode = argc > 2 && qstrcmp(argv[1], "--preview") == 0;
    if (!previewMode && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DatabaseCreator::Result created = DatabaseCreator::createMissing(dir.path());
    if (!created.ok)
        qFatal("%s", qPrintable(created.error));
    TDM dm(dir.path());
    dm.openWorking();
    dm.openService();

    // Preview uses 2 objects, 40 annual rows, 30 quarterly rows and 6 kinds. The benchmark uses
    // 10, 20000, 10000 and 60.
    const Demo demo = previewMode ? fill(dm, 2, 40, 30, 6) : fill(dm, 10, 20000, 10000, 60);
    WasteSelection selection{demo.org, demo.year, 0, 1};
    OwnWasteList own;
    own.load(dm.working(), demo.org);
    AppliedDisplay display;
    ScriptedMessenger messenger(true);
    WasteUiContext context{&dm, &messenger, &selection, &own, &display, {}};
    if (previewMode) {
        // Two of the organization's own wastes are inserted and the list is reloaded, so the
        // picker's own-waste page has entries.
        Sql::exec(dm.working(), QStringLiteral("insert into GARBAGE (\"_ID_GARBAGE\", ID_ORG, FKKO, NAME, CLASS_DANGER) values (1, ?, '47110101521', 'Лампы ртутные собственные', 1)"), {demo.org});
        Sql::exec(dm.working(), QStringLiteral("insert into GARBAGE (\"_ID_GARBAGE\", ID_ORG, FKKO, NAME, CLASS_DANGER) values (2, ?, '73310001720', 'Смет с территории цеха', 0)"), {demo.org});
        own.load(dm.working(), demo.org);
        return preview(QString::fromLocal8Bit(argv[2]), context, dir.filePath(QStringLiteral("settings.ini")));
    }

    // The stored rows are balanced first (the first load writes graphs 7, 12 and 15 once, as after a build).
    {
        AnnualTable warm;
        QElapsedTimer t;
        t.start();
        // Only the first load rewrites rows, and loaded.rewritten reports how many. The median
        // that follows times loads over the already balanced data.
        const AnnualTable::LoadResult loaded = warm.load(dm.working(), demo.year, 0);
        report(QStringLiteral("first load that balances and rewrites %1 rows (core only, once)").arg(loaded.rewritten),
               t.nsecsElapsed() / 1e6);
        report(QStringLiteral("annual table load, 20000 rows (core only), median of 5"), medianMs(5, [&] {
            warm.load(dm.working(), demo.year, 0);
        }));
    }
    QWidget window;
    window.resize(1366, 700);
    AnnualWastePage *annual = nullptr;
    QuarterlyWastePage *quarterly = nullptr;
    {
        QElapsedTimer t;
        t.start();
        // The page is built and shown while yearId is -1, and the year is set only afterwards. The
        // timer restarts after processEvents, so only show2tp and the first paint are measured.
        selection.yearId = -1;
        annual = new AnnualWastePage(context, &window);
        annual->resize(1366, 700);
        window.show();
        selection.yearId = demo.year;
        QApplication::processEvents();
        t.restart();
        annual->show2tp(0);
        paint(&window);
        report(QStringLiteral("show2tp (20000 rows, whole organization) to first paint"), t.nsecsElapsed() / 1e6);
    }
    report(QStringLiteral("show2tp to first paint, median of 5"), medianMs(5, [&] {
        annual->show2tp(0);
        paint(&window);
    }));
    // Times only the model reload, the footers and a paint, without the rest of show2tp.
    report(QStringLiteral("grid part: regroup 20000 rows, footers and paint, median of 5"), medianMs(5, [&] {
        annual->model()->reload();
        annual->updateFooters();
        paint(&window);
    }));
    GridTableView *view = annual->grid()->view();
    QScrollBar *bar = view->verticalScrollBar();
    report(QStringLiteral("scroll one page down and paint, median of 40"), medianMs(40, [&] {
        bar->setValue(bar->value() + bar->pageStep());
        paint(&window);
    }));
    report(QStringLiteral("scroll sideways one screen and paint, median of 10"), medianMs(10, [&] {
        QScrollBar *h = view->horizontalScrollBar();
        // Alternates between the left edge and the far right, so every run is a full sideways
        // jump.
        h->setValue(h->value() == 0 ? h->maximum() : 0);
        paint(&window);
    }));
    bar->setValue(0);
    AnnualGridModel *model = annual->model();
    // The first object's group (about 2000 rows).
    report(QStringLiteral("collapse the first object group (2000 rows) and paint, median of 10"), medianMs(10, [&] {
        // The untimed setup expands the group again, so each timed collapse starts from an
        // expanded group; the expand timing below does the reverse.
        model->setExpanded(0, false);
        paint(&window);
    }, [&] { model->setExpanded(0, true); paint(&window); }));
    report(QStringLiteral("expand the first object group (2000 rows) and paint, median of 10"), medianMs(10, [&] {
        model->setExpanded(0, true);
        paint(&window);
    }, [&] { model->setExpanded(0, false); paint(&window); }));
    // The group is left expanded for the measurements that follow.
    model->setExpanded(0, true);
    // Typing a quantity: entry, post, footers.
    selection.objectId = demo.objects.first();
    // Mode 5 shows only the first object's rows.
    annual->show2tp(5, demo.objects.first());
    int n = 0;
    report(QStringLiteral("type a quantity and post it, footers included (2000-row object), median of 20"), medianMs(20, [&] {
        // Each run types a new value ("1,5", then "2,5", and so on) with a comma decimal into row
        // 2 of the column for 2. This way every submit changes the stored value.
        const QModelIndex cell = model->index(2, model->columnOf(2));
        model->setData(cell, QString::number(++n) + QStringLiteral(",5"), Qt::EditRole);
        model->submit();
        paint(&window);
    }));
    annual->show2tp(0);

    quarterly = new QuarterlyWastePage(context, &window);
    quarterly->show2tpQ();
    paint(&window);

    {
        // Three rounds each type "отходы" one letter at a time from a cleared search, which gives
        // 18 samples. After sorting, index 9 is the median and the last sample the worst.
        TFormFKKO picker(context, annual->table(), false, -1);
        picker.show();
        QApplication::processEvents();
        QLineEdit *name = picker.search()->nameEdit();
        const QString word = QStringLiteral("отходы");
        QList<double> times;
        for (int round = 0; round < 3; ++round) {
            picker.search()->clear();
            for (int i = 1; i <= word.size(); ++i) {
                QElapsedTimer t;
                t.start();
                name->setText(word.left(i));
                paint(&picker);
                times << t.nsecsElapsed() / 1e6;
            }
        }
        std::sort(times.begin(), times.end());
        report(QStringLiteral("catalogue search per keystroke, median of 18"), times.at(times.size() / 2));
        report(QStringLiteral("catalogue search per keystroke, worst of 18"), times.last());
        QList<double> code;
        // The code prefixes are typed without clearing between them, each one extending the last.
        for (const QString &text : {QStringLiteral("4"), QStringLiteral("47"), QStringLiteral("471"), QStringLiteral("4711")}) {
            QElapsedTimer t;
            t.start();
            picker.search()->codeEdit()->setText(text);
            paint(&picker);
            code << t.nsecsElapsed() / 1e6;
        }
        std::sort(code.begin(), code.end());
        report(QStringLiteral("catalogue code search per keystroke, worst of 4"), code.last());
    }
    // Integer division turns the kB value into whole MB.
    QTextStream(stdout) << "peak memory with both grids loaded (VmHWM): " << peakKb() / 1024 << " MB\n";
    return 0;
}
