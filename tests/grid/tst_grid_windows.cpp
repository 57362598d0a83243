/*
 * Drives the waste-grid windows end to end against a GridFixture database: the catalogue pickers
 * for annual and quarterly tables, the own-list base-code picker, the settings dialog and its ini
 * file, and the annual and quarterly pages' footer totals, column widths, group captions and
 * read-only mode. Each test builds a fresh GridFixture, seeds rows through its helpers, and works
 * the widgets by setting text, clicking buttons or sending keys. It then checks the table model,
 * database row counts and the texts the scripted messenger recorded. Pickers report each written
 * row through rowWritten, whose first argument is the table row index the tests read back.
 */
#include "GridFixture.h"

#include "DisplaySettings.h"
#include "FooterModel.h"
#include "QuarterlyWastePage.h"
#include "WasteGridModel.h"

#include "AnnualGridModel.h"
#include "AnnualWastePage.h"
#include "CatalogueModel.h"
#include "CatalogueSearch.h"
#include "GridDelegate.h"
#include "GridTableView.h"
#include "IniFile.h"
#include "GroupedGrid.h"
#include "QuarterlyTable.h"
#include "TFormFKKO.h"
#include "TFormFKKOPick.h"
#include "TFormFKKOQ.h"
#include "TFormSettings.h"
#include "WasteStore.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Puts the catalogue cursor on the row with this code.
void pickCode(QTableView *view, CatalogueModel *model, const QString &code)
{
    // Linear scan over the filtered model, so the code must survive the current search filter; the
    // first matching row wins.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->entry(r)->fkko == code) {
            // Column 0 is enough because the choose button in the tests below acts on the current
            // row, not on a cell.
            view->setCurrentIndex(model->index(r, 0));
            return;
        }
    QFAIL("code not listed");
}

} // namespace

// QtTest runs each private slot as one test function; a slot ending in _data supplies the rows for
// the slot of the same name.
class TestGridWindows : public QObject
{
    Q_OBJECT
private slots:
    void catalogueSearchAsTyped();
    void annualPickerAddsAndReplaces();
    void quarterlyPickerInsertsUnderTheCursorsObject();
    void ownListEntryGetsItsBaseCode();
    void entryWithoutBaseCodeBlocksClosing();
    void settingsApplyAndCancel();
    void settingsFileKeptAsTheUserWroteIt();
    void footerTotalsAreNeverCut_data();
    void footerTotalsAreNeverCut();
    void groupCaptionSpansTheRow();
    void wholeOrganizationViewRefusesTyping();
};

// Filtering follows each text change with no search button, and the code and name conditions must
// both hold for a row to stay.
void TestGridWindows::catalogueSearchAsTyped()
{
    GridFixture f;
    AnnualTable table;
    TFormFKKO picker(f.context, table, false, -1);
    QCOMPARE(picker.windowTitle(), QStringLiteral("Федеральный Классификационный Каталог Отходов"));
    // The unfiltered count is kept as the baseline that the clear button must restore.
    const int all = picker.catalogueModel()->rowCount();
    QVERIFY(all > 5000);
    QVERIFY(picker.ownAddButton()->isHidden());
    picker.search()->codeEdit()->setText(QStringLiteral("4711"));
    picker.search()->nameEdit()->setText(QStringLiteral("РТУТ"));
    const int both = picker.catalogueModel()->rowCount();
    QVERIFY(both > 0 && both < 100);
    for (const FkkoCatalogue::Entry &e : picker.catalogueModel()->entries()) {
        QVERIFY(e.fkko.contains(QStringLiteral("4711")));
        QVERIFY(e.name.contains(QStringLiteral("рту"), Qt::CaseInsensitive));
    }
    // Clearing one field leaves the other condition.
    picker.search()->codeEdit()->clear();
    // With only the name condition left, the list grows but stays below the full catalogue.
    QVERIFY(picker.catalogueModel()->rowCount() > both);
    picker.search()->clearButton()->click();
    QCOMPARE(picker.catalogueModel()->rowCount(), all);
    // The own-list buttons show on the second page only.
    picker.pages()->setCurrentIndex(1);
    QVERIFY(!picker.ownAddButton()->isHidden());
    QVERIFY(!picker.ownSaveButton()->isHidden());
}

// Covers both picker modes on one AnnualTable: append mode with the duplicate warning, then
// replace mode that drops back to append after one choice.
void TestGridWindows::annualPickerAddsAndReplaces()
{
    GridFixture f;
    f.selection.objectId = f.objectA;
    // The stored row's id is kept so replace mode can target it and the store can be read back by
    // id.
    const int stored = f.annual(f.objectA, QStringLiteral("старое"), QStringLiteral("47110101521"), 1, 7.5);
    AnnualTable table;
    table.load(f.dm.working(), f.selection.yearId, f.objectA);

    {
        // Add: a new balanced row with the code's class; a duplicate code only warns; the picker closes.
        TFormFKKO picker(f.context, table, false, -1);
        picker.show();
        // The spy must exist before the click, since rowWritten is emitted during it.
        QSignalSpy written(&picker, &FkkoPickerWindow::rowWritten);
        picker.search()->codeEdit()->setText(QStringLiteral("47110101521"));
        pickCode(picker.catalogueView(), picker.catalogueModel(), QStringLiteral("47110101521"));
        picker.chooseButton()->click();
        QCOMPARE(written.count(), 1);
        // The warning does not block the write: one signal arrives and the table grows from 1 to 2
        // rows.
        QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Указанный отход уже есть в списках.")});
        QVERIFY(!picker.isVisible());
        QCOMPARE(table.rowCount(), 2);
        const WasteRow &row = table.row(written.at(0).at(0).toInt());
        QCOMPARE(row.dangerClass, std::optional<int>(1));
        QCOMPARE(row.objectId, f.objectA);
        QVERIFY(row.id != 0);
        QCOMPARE(row.value(15), 0.0);
    }
    {
        // Replace without closing: the stored row keeps its quantities, a second choice adds.
        f.messenger.clear();
        // The true flag with a row index opens replace mode on the stored row.
        TFormFKKO picker(f.context, table, true, table.indexOf(stored));
        picker.show();
        // Unticking close-on-choice keeps the window open, so a second choice can be made in the
        // same session.
        picker.closeOnChoiceBox()->setChecked(false);
        picker.search()->codeEdit()->setText(QStringLiteral("73310001724"));
        pickCode(picker.catalogueView(), picker.catalogueModel(), QStringLiteral("73310001724"));
        picker.chooseButton()->click();
        QVERIFY(picker.isVisible());
        // Read from WasteStore rather than the table, so the check proves the replacement reached
        // the database.
        const auto replaced = WasteStore::row(f.dm.working(), WasteTable::Annual, stored);
        QCOMPARE(replaced->fkko, QStringLiteral("73310001724"));
        QCOMPARE(replaced->dangerClass, std::optional<int>(4));
        QCOMPARE(replaced->value(2), 7.5);
        QVERIFY(!picker.isReplaceMode());
        picker.chooseButton()->click();
        QCOMPARE(f.count(QStringLiteral("2TP")), 3);
        picker.closeButton()->click();
        QVERIFY(!picker.isVisible());
    }
}

void TestGridWindows::quarterlyPickerInsertsUnderTheCursorsObject()
{
    GridFixture f;
    const int boiler = f.objectNv(QStringLiteral("Котельная"));
    const int shop = f.objectNv(QStringLiteral("Автоцех"));
    f.quarterly(boiler, QStringLiteral("зола"), QStringLiteral("61110001404"), 4, 1);
    f.quarterly(shop, QStringLiteral("масло"), QStringLiteral("40611001313"), 3, 2);
    QuarterlyTable table;
    // Loads quarter 1, which holds both seeded rows.
    table.load(f.dm.working(), f.selection.yearId, 1);
    // The cursor starts at table row 1, and the new row goes under that row's object, the shop,
    // although the chosen code matches the boiler's row.
    TFormFKKOQ picker(f.context, table, false, 1);
    picker.show();
    picker.search()->codeEdit()->setText(QStringLiteral("61110001404"));
    pickCode(picker.catalogueView(), picker.catalogueModel(), QStringLiteral("61110001404"));
    QSignalSpy written(&picker, &FkkoPickerWindow::rowWritten);
    picker.chooseButton()->click();
    // Same code under another object of the quarter still warns.
    QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Указанный отход уже есть в списках.")});
    const WasteRow &row = table.row(written.at(0).at(0).toInt());
    QCOMPARE(row.objectNvId, shop);
    QCOMPARE(row.quarter, 1);
    // Two seeded rows plus the inserted one.
    QCOMPARE(f.count(QStringLiteral("2TP_QUARTERS")), 3);
}

void TestGridWindows::ownListEntryGetsItsBaseCode()
{
    GridFixture f;
    AnnualTable table;
    TFormFKKO picker(f.context, table, false, -1);
    picker.show();
    picker.pages()->setCurrentIndex(1);
    // pickBaseCode is a hook the picker calls with the new entry; replacing it lets the test drive
    // the small picker inline instead of waiting on a modal window.
    picker.pickBaseCode = [&](int entry) {
        TFormFKKOPick pick(f.context, entry, &picker);
        QCOMPARE(pick.windowTitle(), QStringLiteral("Выбор ФККО"));
        QVERIFY(pick.copyNameBox()->isChecked() && pick.copyClassBox()->isChecked());
        pick.search()->codeEdit()->setText(QStringLiteral("47110101521"));
        pickCode(pick.catalogueView(), pick.catalogueModel(), QStringLiteral("47110101521"));
        pick.copyNameBox()->setChecked(false);
        pick.chooseButton()->click();
    };
    picker.ownAddButton()->click();
    QCOMPARE(f.ownList.count(), 1);
    QCOMPARE(f.ownList.entry(0).fkko, QStringLiteral("47110101521"));
    QCOMPARE(f.ownList.entry(0).dangerClass, std::optional<int>(1));
    // The entry is stored in the GARBAGE table as well as in the in-memory own list.
    QCOMPARE(f.count(QStringLiteral("GARBAGE")), 1);

    // Its own name, posted with Enter; chosen for the table from the second page.
    QTableView *own = picker.ownView();
    own->model()->setData(own->model()->index(0, 1), QStringLiteral("Лампы своего учета"), Qt::EditRole);
    own->setCurrentIndex(own->model()->index(0, 1));
    QTest::keyClick(own, Qt::Key_Return);
    QCOMPARE(Sql::scalar(f.dm.working(), QStringLiteral("select NAME from GARBAGE")).toString(), QStringLiteral("Лампы своего учета"));
    // Class of a code ending in 1 is fixed unless the setting allows it.
    QVERIFY(!(own->model()->flags(own->model()->index(0, 2)) & Qt::ItemIsEditable));

    // "Закрыть" in the small picker drops an entry never stored.
    picker.pickBaseCode = [&](int entry) {
        TFormFKKOPick pick(f.context, entry, &picker);
        pick.closeButton()->click();
    };
    picker.ownAddButton()->click();
    QCOMPARE(f.ownList.count(), 1);
}

void TestGridWindows::entryWithoutBaseCodeBlocksClosing()
{
    GridFixture f;
    Sql::exec(f.dm.working(), QStringLiteral("insert into GARBAGE (\"_ID_GARBAGE\", ID_ORG, NAME, CLASS_DANGER) values (1, ?, 'без кода', 0)"),
              {f.selection.orgId});
    f.ownList.load(f.dm.working(), f.selection.orgId);
    AnnualTable table;
    TFormFKKO picker(f.context, table, false, -1);
    picker.show();
    picker.pages()->setCurrentIndex(1);
    picker.ownView()->setCurrentIndex(picker.ownView()->model()->index(0, 1));
    picker.chooseButton()->click();
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Для выбранного отхода не задан базовый код ФККО. "));
    picker.closeButton()->click();
    QCOMPARE(f.messenger.lastText(), QStringLiteral("В таблице содержатся отходы без базового кода ФККО. Для продолжения работы укажите код для каждого отхода."));
    QVERIFY(picker.isVisible());
    picker.close();
    QVERIFY(picker.isVisible());
}

void TestGridWindows::settingsApplyAndCancel()
{
    GridFixture f;
    const QString ini = f.folder.file(QStringLiteral("settings.ini"));
    {
        // Scoped so QSettings writes the file when it is destroyed, before the dialog reads it.
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(QStringLiteral("Quarters/ShowSum"), QStringLiteral("0"));
        file.setValue(QStringLiteral("2TP_Form/LockColumn"), QStringLiteral("2"));
    }
    AppliedDisplay applied;
    TFormSettings dialog(ini, &applied);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
    // Read and applied at creation.
    QVERIFY(!dialog.quarterSumBox()->isChecked());
    QVERIFY(dialog.annualLockBox()->isChecked());
    // The applied values follow the ini at creation: ShowSum=0 for the quarters gives no footer
    // rows, and LockColumn=2 for the annual grid gives 7 frozen columns.
    QCOMPARE(applied.quarterFooterRowCount, 0);
    QCOMPARE(applied.annualFooterRowCount, 6);
    QCOMPARE(applied.annualFrozenColumns, 7);

    // "Отменить": nothing applied or written; the box stays unticked for the next opening.
    dialog.annualGroupBox()->setChecked(false);
    dialog.cancelButton()->click();
    QVERIFY(applied.annualGrouping);
    // Cancel writes nothing: ShowGroup was never in the file and still is not.
    QVERIFY(!QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("2TP_Form/ShowGroup")));
    // The unticked box is kept, so the next opening shows what the user left.
    QVERIFY(!dialog.annualGroupBox()->isChecked());

    // "Принять": applied and all seven keys written.
    QSignalSpy spy(&dialog, &TFormSettings::settingsApplied);
    dialog.quarterLockBox()->setChecked(false);
    dialog.applyButton()->click();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!applied.annualGrouping);
    QCOMPARE(applied.quarterFrozenColumns, 0);
    QSettings file(ini, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("2TP_Form/ShowGroup")).toString(), QStringLiteral("0"));
    // The ini held 2, but a ticked lock box is written back as 1.
    QCOMPARE(file.value(QStringLiteral("2TP_Form/LockColumn")).toString(), QStringLiteral("1"));
    QCOMPARE(file.value(QStringLiteral("Quarters/LockColumn")).toString(), QStringLiteral("0"));
    QCOMPARE(file.value(QStringLiteral("Common/EnableChangeNotZero")).toString(), QStringLiteral("0"));

    // A page takes the applied shape: no groups, sums kept, frozen name..button.
    f.display = applied;
    AnnualWastePage page(f.context);
    page.applyDisplay();
    QVERIFY(!page.model()->isGroupingEnabled());
    QVERIFY(page.grid()->isFooterVisible());
    QCOMPARE(page.grid()->frozenColumnCount(), 4);
}

// Saving must keep a hand-written ini byte for byte, only adding the keys the dialog owns.
void TestGridWindows::settingsFileKeptAsTheUserWroteIt()
{
    GridFixture f;
    const QString ini = f.folder.file(QStringLiteral("settings.ini"));
    // Written by hand: keys in another letter case, a comment, a list value and CRLF line breaks.
    const QByteArray before = "; my settings\r\n[2tp_form]\r\nshowsum=0\r\nColumns=a,b\r\n\r\n"
                              "[LastExecution]\r\nVersion=6.0.0.0\r\n";
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // The lower-case section and key names are still read, so annualShowSum is false.
    DisplaySettings s = DisplaySettings::load(ini);
    QVERIFY(!s.annualShowSum);
    // ShowGroup is missing from the file, and annualShowGroup reads as true.
    QVERIFY(s.annualShowGroup);
    QVERIFY(s.save(ini));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    // The user's lines stay as they were; the keys the dialog adds join their sections, nothing is duplicated.
    QVERIFY2(after.startsWith("; my settings\r\n[2tp_form]\r\nshowsum=0\r\nColumns=a,b\r\nShowGroup=1\r\n"), after.constData());
    QVERIFY(after.contains("\r\n[LastExecution]\r\nVersion=6.0.0.0\r\n"));
    // One ShowSum per grid section: the user's lower-case key is reused, not duplicated in another
    // case.
    QCOMPARE(after.toLower().count("showsum="), 2); // one per grid
    // No empty LF-only line appears, and once CRLF pairs are removed no lone LF remains, so every
    // line break stays CRLF.
    QVERIFY(!after.contains("\n\n") && !QByteArray(after).replace("\r\n", "").contains('\n'));
    // A round trip through save and load gives back the same settings.
    QCOMPARE(DisplaySettings::load(ini), s);
}

void TestGridWindows::footerTotalsAreNeverCut_data()
{
    QTest::addColumn<bool>("quarterly");
    QTest::newRow("annual") << false;
    QTest::newRow("quarterly") << true;
}

void TestGridWindows::footerTotalsAreNeverCut()
{
    QFETCH(bool, quarterly);
    GridFixture f;
    const QString ini = f.folder.file(QStringLiteral("settings.ini"));
    // Pointing the context at this ini makes the pages store and read their column widths there.
    f.context.settingsIni = ini;
    // Billions of tonnes in the class and grand totals.
    const int nv = f.objectNv(QStringLiteral("Склад"));
    for (int i = 0; i < 3; ++i) {
        f.annual(f.objectA, QStringLiteral("Отход %1").arg(i), QStringLiteral("4000000000%1").arg(i), 4, 2004829711.125, 1234567.875);
        f.quarterly(nv, QStringLiteral("Отход %1").arg(i), QStringLiteral("4000000000%1").arg(i), 4, 2004829711.125);
    }
    std::unique_ptr<WastePageBase> page;
    if (quarterly)
        page = std::make_unique<QuarterlyWastePage>(f.context);
    else
        page = std::make_unique<AnnualWastePage>(f.context);
    page->resize(1366, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    GroupedGrid *grid = page->grid();
    GridTableView *footer = grid->footerView();
    // Text room in a cell is its width minus the focus-frame margin plus one pixel on each side.
    const int margin = footer->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, footer) + 1;
    auto cutTotals = [&] {
        QStringList cut;
        for (int r = 0; r < grid->footerModel()->rowCount(); ++r)
            for (int c = 0; c < grid->footerModel()->columnCount(); ++c) {
                const QModelIndex index = grid->footerModel()->index(r, c);
                const QString text = index.data().toString();
                QFont font = footer->font();
                if (index.data(Qt::FontRole).isValid())
                    font = index.data(Qt::FontRole).value<QFont>().resolve(font);
                // What the item view draws in a cell of this width.
                const int room = footer->columnWidth(c) - 2 * margin;
                // A cell counts as cut when eliding it to that room changes the text.
                if (QFontMetrics(font).elidedText(text, Qt::ElideRight, room) != text)
                    cut << text;
            }
        return cut;
    };
    // Graph 1 is counted from the right end of the model, 15 columns before the last.
    const int quantity = grid->model()->columnCount() - 15; // graph 1
    // Row 5 of the footer, graph 2, shows the 6014489133 total once its non-breaking-space group
    // separators are removed.
    QVERIFY(grid->footerModel()->index(5, quantity + 1).data().toString().remove(QChar(0x00A0)).startsWith(QStringLiteral("6014489133")));
    QCOMPARE(cutTotals(), QStringList());
    const QList<int> defaults = grid->userColumnWidths();
    // Graph 2 is wider than its default user width because the page grew it to fit the total.
    QVERIFY(grid->view()->columnWidth(quantity + 1) > defaults.at(quantity + 1)); // graph 2 holds 6 billion

    // The user's drag: wider stays wider; narrower than a total springs back so the total shows whole.
    QHeaderView *header = grid->view()->horizontalHeader();
    // Pressing and releasing around resizeSection makes the resize count as a user drag.
    auto drag = [&](int column, int width) {
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        header->resizeSection(column, width);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    };
    drag(quantity + 2, 300);
    drag(quantity + 1, 30);
    QCOMPARE(grid->view()->columnWidth(quantity + 2), 300);
    QCOMPARE(cutTotals(), QStringList());
    // The footer follows the main view's column widths.
    QCOMPARE(grid->footerView()->columnWidth(quantity + 2), 300);

    // Kept for the next run in settings.ini; a hand-broken entry falls back to its default.
    const QString section = quarterly ? QStringLiteral("Quarters") : QStringLiteral("2TP_Form");
    // The stored widths are what the user dragged to: 300 and 30, not the width the column sprang
    // back to.
    const QStringList stored = IniFile::read(ini, section, u"ColumnWidths").split(u',');
    QCOMPARE(stored.size(), defaults.size());
    QCOMPARE(stored.at(quantity + 2), QStringLiteral("300"));
    QCOMPARE(stored.at(quantity + 1), QStringLiteral("30"));
    IniFile file(ini);
    QStringList edited = stored;
    // A value that is not a number ('x') in the first entry must fall back to that column's
    // default on the next page.
    edited[0] = QStringLiteral("x");
    file.setValue(section, u"ColumnWidths", edited.join(u','));
    QVERIFY(file.save());
    std::unique_ptr<WastePageBase> next;
    if (quarterly)
        next = std::make_unique<QuarterlyWastePage>(f.context);
    else
        next = std::make_unique<AnnualWastePage>(f.context);
    QCOMPARE(next->grid()->userColumnWidths().at(0), defaults.at(0));
    QCOMPARE(next->grid()->userColumnWidths().at(quantity + 2), 300);
    QCOMPARE(next->grid()->view()->columnWidth(quantity + 2), 300);
    // The stored 30 is widened again on the new page so the total still shows whole.
    QVERIFY(next->grid()->view()->columnWidth(quantity + 1) > 30);
}

void TestGridWindows::groupCaptionSpansTheRow()
{
    GridFixture f;
    // A long object name makes a caption wider than the first column.
    const int nv = f.objectNv(QStringLiteral("Склад горюче-смазочных материалов - (г. Тверь, ул. Промышленная, д. 12, стр. 4)"));
    f.quarterly(nv, QStringLiteral("Отход"), QStringLiteral("40000000001"), 4, 1);
    QuarterlyWastePage page(f.context);
    page.resize(1366, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    GridTableView *view = page.grid()->view();
    QVERIFY(page.grid()->model()->isGroupRow(0));
    const QString caption = page.grid()->model()->index(0, 0).data().toString();
    // With the single row seeded, the caption ends in "[1]".
    QVERIFY2(caption.endsWith(QStringLiteral("[1]")), qPrintable(caption));
    QFont bold = view->font();
    bold.setBold(true);
    // Room the delegate needs: the bold caption width, the mark and 8 pixels of padding.
    const int needed = QFontMetrics(bold).horizontalAdvance(caption) + GridDelegate::markWidth() + 8;
    QVERIFY(needed > view->columnWidth(0)); // one cell could not hold it
    // Checks with 8 frozen columns and with none, each unscrolled and scrolled 400 pixels.
    for (const int frozen : {8, 0}) {
        page.grid()->setFrozenColumnCount(frozen);
        for (const int scrolled : {0, 400}) {
            view->horizontalScrollBar()->setValue(scrolled);
            const auto [left, right] = view->groupCaptionSpan(0);
            // Frozen, the caption stays put; otherwise it moves with its column. Either way it runs to the row's end.
            QCOMPARE(left, frozen ? 0 : view->columnViewportPosition(0));
            if (!frozen && scrolled)
                QVERIFY(left < 0);
            // Either way the caption runs to the viewport's right edge.
            QCOMPARE(right, view->viewport()->width());
            if (!scrolled)
                QVERIFY(right - left > needed);
            if (view->frozenView() && frozen)
                QCOMPARE(view->frozenView()->groupCaptionSpan(0), view->groupCaptionSpan(0));
        }
    }
}

// With no object chosen, the page shows the whole organization and turns down edits with one
// message.
void TestGridWindows::wholeOrganizationViewRefusesTyping()
{
    GridFixture f;
    f.annual(f.objectA, QStringLiteral("отход"), QStringLiteral("47110101521"), 1, 1);
    AnnualWastePage page(f.context);
    page.resize(1200, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // An objectId of 0 is the organization view this test relies on.
    QCOMPARE(f.selection.objectId, 0);
    GridTableView *view = page.grid()->view();
    view->setFocus();
    view->setCurrentIndex(page.model()->index(2, page.model()->columnOf(2)));
    // Typing a digit into a quantity cell is turned down with the message, not written.
    QTest::keyClick(view, Qt::Key_5);
    const QString refusal = QStringLiteral("В режиме «по организации» информация представлена только для просмотра. Для ввода данных выберите объект.");
    QCOMPARE(f.messenger.lastText(), refusal);
    // Enter on the name asks for the picker, refused the same way.
    f.messenger.clear();
    view->setCurrentIndex(page.model()->index(2, 0));
    // Enter on the name column would open the picker; it gets the same message, and only that one.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(f.messenger.texts(), QStringList{refusal});
    // The object's view is editable.
    page.show2tp(5, f.objectA);
    QVERIFY(!page.model()->isReadOnly());
    QVERIFY(page.model()->flags(page.model()->index(2, page.model()->columnOf(2))) & Qt::ItemIsEditable);
}

// QTEST_MAIN provides main(), creating the application object that the widgets need, and runs
// every slot.
QTEST_MAIN(TestGridWindows)
#include "tst_grid_windows.moc"
