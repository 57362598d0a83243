/*
 * Drives the main window through start-up, the organization manager, year and quarter selection,
 * ribbon commands and the status bar, and checks what the user would see after each step. Most
 * tests build a MainWindowFixture and call open(), then seed rows through OrganizationOps and
 * YearOps with the quiet messenger, so only messages raised by the window under test reach
 * f.messenger. Modal dialogs are handled by queueing a whenModal action before the click or call
 * that opens them; the action runs inside the dialog's own event loop and must close it, or that
 * call never returns. Hooks and setCommand swap the window's reports and commands for counters, so
 * a test can see when and how often they run.
 */
#include "MainWindowFixture.h"

#include "DbError.h"
#include "ProgramFiles.h"
#include "RibbonButton.h"
#include "TFormAddOrg.h"
#include "TFormAddYear.h"
#include "TFormChooseYear.h"
#include "TFormDeleteYear.h"
#include "TFormChooseName.h"
#include "TFormLog.h"
#include "TRibbon.h"
#include "TSplash.h"
#include "TraceLog.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Command = TMF::Command;

// Each private slot is a test case run by QTEST_MAIN. A slot ending in _data supplies rows for the
// slot of the same name without that suffix, which then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startUpStateBeforeChoice();
    void closingManagerAtStartEndsProgram();
    void choosingAtStartShowsMainWindow();
    void refusedDatabasesLeaveOnlyClosing();
    void selectYearAfterChoice_data();
    void selectYearAfterChoice();
    void yearCommandsNeedSelection();
    void addOrganization();
    void deleteOrganization_data();
    void deleteOrganization();
    void closingManagerLater_data();
    void closingManagerLater();
    void closeQuestion();
    void errorsEscapingCommandsAreShown();
    void databaseErrorsInDialogsAreShown();
    void pluggedCommandsAndGuards();
    void menuTabsSwitchPages();
    void quarterButtons();
    void traceLogStaysOff();
    void nameEntryDialog();
    void informationWindow();
    void splashFadesIn();
    void fitsLaptopScreen();
    void managerAtStartCentredOnScreen();
    void hintsKeepTheStatusPanels();
};

void TestMainWindow::startUpStateBeforeChoice()
{
    MainWindowFixture f;
    QVERIFY(!f.mf.isVisible());
    QCOMPARE(f.mf.windowTitle(), QStringLiteral("Kestrivan. 2-ТП (отходы) (ФККО-2016)"));
    QCOMPARE(f.mf.currentOrganization(), -1);
    QCOMPARE(f.mf.currentYear(), -1);
    QCOMPARE(f.mf.currentQuarter(), 1);
    QCOMPARE(f.mf.currentObject(), 0);
    QCOMPARE(f.mf.programVersion(), QStringLiteral("1.0.0.0"));
    QCOMPARE(f.mf.ribbon()->currentTab(), 1);
    QCOMPARE(f.mf.currentPage(), TMF::Page::Organization);
    QVERIFY(f.mf.button(Command::EditOrganization)->isEnabled());
    // The three burial fields are disabled with no year; selectYearAfterChoice checks that they
    // follow whether the chosen organization has years.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!f.mf.burialField(i)->isEnabled());
    // findChildren returns every line edit named NAME; the first one must be read-only.
    QVERIFY(f.mf.findChildren<QLineEdit *>(QStringLiteral("NAME")).at(0)->isReadOnly());
    QVERIFY(!f.manager()->wasShown());
}

// Closing the manager at start makes doFirstShow return false, keeps the main window hidden and
// emits programEnds exactly once.
void TestMainWindow::closingManagerAtStartEndsProgram()
{
    MainWindowFixture f;
    QSignalSpy ends(&f.mf, &TMF::programEnds);
    // Queued before doFirstShow, because doFirstShow shows the manager modally and returns only
    // after this action closes it. By then the manager reports Connected.
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, f.manager());
        QCOMPARE(f.manager()->connectState(), ConnectState::Connected);
        f.manager()->closeButton()->click();
    });
    QVERIFY(!f.mf.doFirstShow());
    QVERIFY(!f.mf.isVisible());
    QCOMPARE(ends.count(), 1);
    // Closing is not treated as an error, so no message is shown.
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestMainWindow::choosingAtStartShowsMainWindow()
{
    MainWindowFixture f;
    // A separate TDM on the same folder seeds two organizations and is closed again. The fixture's
    // own dm then finds both rows when doFirstShow opens the databases.
    TDM seed(f.folder.path());
    seed.openWorking();
    ScriptedMessenger quiet;
    OrganizationOps::add(seed, quiet, QStringLiteral("Первая"));
    const int second = OrganizationOps::add(seed, quiet, QStringLiteral("ООО «Вторая»"));
    seed.close();

    // listReady counts how often the manager fills its list; the whole start-up must fill it
    // exactly once.
    QSignalSpy listReady(f.manager(), &TFormChooseOrg::listReady);
    // The first row is current when the manager opens, and the name label follows the current row.
    // Moving to row 1 and choosing picks the second organization, whose id the main window must
    // then hold.
    whenModal([&](QWidget *) {
        QCOMPARE(f.manager()->list()->count(), 2);
        QCOMPARE(f.manager()->list()->currentRow(), 0);
        QCOMPARE(f.manager()->nameLabel()->text(), QStringLiteral("Первая"));
        f.manager()->list()->setCurrentRow(1);
        QCOMPARE(f.manager()->nameLabel()->text(), QStringLiteral("ООО «Вторая»"));
        f.manager()->chooseButton()->click();
    });
    QVERIFY(f.mf.doFirstShow());
    QCOMPARE(listReady.count(), 1);
    QCOMPARE(f.mf.programVersion(), ProgramFiles::programVersion());
    QVERIFY(f.mf.isVisible());
    QVERIFY(!f.manager()->isVisible());
    QCOMPARE(f.mf.currentOrganization(), second);
    // The title and both NAME fields carry the chosen organization's name.
    QCOMPARE(f.mf.windowTitle(), QStringLiteral("Kestrivan Форма 2-ТП (отходы) - [ООО «Вторая»]"));
    QCOMPARE(f.mf.organizationField(QStringLiteral("NAME")), QStringLiteral("ООО «Вторая»"));
    QCOMPARE(f.mf.yearField(QStringLiteral("NAME")), QStringLiteral("ООО «Вторая»"));
    // Shown once per run: a second call does not open it again.
    QVERIFY(f.mf.doFirstShow());
}

// Removing 2TP_SERVICE.FDB makes connecting fail. One error message is shown, the list stays empty
// and choose, add and delete are disabled. Closing the manager is then the only way out, and it
// ends the program.
void TestMainWindow::refusedDatabasesLeaveOnlyClosing()
{
    MainWindowFixture f;
    QVERIFY(QFile::remove(f.folder.file(QStringLiteral("2TP_SERVICE.FDB"))));
    QSignalSpy ends(&f.mf, &TMF::programEnds);
    whenModal([&](QWidget *) {
        QCOMPARE(f.manager()->connectState(), ConnectState::ConnectionFailed);
        QCOMPARE(f.messenger.entries().size(), 1);
        QCOMPARE(f.messenger.entries().first().icon, Messenger::Icon::Error);
        QCOMPARE(f.manager()->list()->count(), 0);
        QVERIFY(!f.manager()->chooseButton()->isEnabled());
        QVERIFY(!f.manager()->addButton()->isEnabled());
        QVERIFY(!f.manager()->deleteButton()->isEnabled());
        // A double click cannot choose either.
        f.manager()->chooseOrg();
        QVERIFY(f.manager()->isVisible());
        f.manager()->close();
    });
    QVERIFY(!f.mf.doFirstShow());
    QCOMPARE(ends.count(), 1);
    QVERIFY(!f.mf.isVisible());
}

// Each row gives the years to add, the year text expected to end up current, and whether
// DeleteYear and ChooseYear are enabled. With one year only delete is enabled; with none both are
// disabled and the current text is empty.
void TestMainWindow::selectYearAfterChoice_data()
{
    QTest::addColumn<QList<int>>("years");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::addColumn<bool>("chooseEnabled");

    QTest::newRow("three years") << QList<int>{2016, 2015, 2017} << QStringLiteral("2017") << true << true;
    QTest::newRow("one year") << QList<int>{2016} << QStringLiteral("2016") << true << false;
    QTest::newRow("no year") << QList<int>{} << QString() << false << false;
}

// Choosing an organization selects one of its years, resets the current object to 0 and fills the
// year list and the year panel. It then shows the annual and quarterly views once each.
void TestMainWindow::selectYearAfterChoice()
{
    QFETCH(QList<int>, years);
    QFETCH(QString, current);
    QFETCH(bool, deleteEnabled);
    QFETCH(bool, chooseEnabled);

    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    for (int year : years)
        f.addYear(org, year);
    int annualShown = 0;
    int quarterlyShown = 0;
    // show2tp checks that the object is already 0 when the annual view is shown, so the reset must
    // come before that view.
    f.mf.hooks().show2tp = [&] {
        QCOMPARE(f.mf.currentObject(), 0);
        ++annualShown;
    };
    f.mf.hooks().show2tpQ = [&] { ++quarterlyShown; };
    // Any nonzero object works here; it only makes the reset to 0 visible.
    f.mf.setCurrentObject(77);
    f.choose(org);

    QCOMPARE(f.mf.currentOrganization(), org);
    QCOMPARE(f.mf.currentYearText(), current);
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: ") + current);
    QCOMPARE(f.mf.currentObject(), 0);
    QCOMPARE(f.mf.button(Command::DeleteYear)->isEnabled(), deleteEnabled);
    QCOMPARE(f.mf.button(Command::ChooseYear)->isEnabled(), chooseEnabled);
    QCOMPARE(f.mf.yearList()->count(), years.size());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.mf.burialField(i)->isEnabled(), !years.isEmpty());
    // With no years the year stays -1, nothing is shown, and EditYear refuses with a warning
    // titled "Ошибка".
    if (years.isEmpty()) {
        QCOMPARE(f.mf.currentYear(), -1);
        QCOMPARE(annualShown, 0);
        f.mf.runCommand(Command::EditYear);
        QCOMPARE(f.messenger.lastText(), QStringLiteral("Не выбран год отчетности."));
        QCOMPARE(f.messenger.entries().last().icon, Messenger::Icon::Warning);
        QCOMPARE(f.messenger.entries().last().title, QStringLiteral("Ошибка"));
    } else {
        // The selected year belongs to the chosen organization and is the current row of the list.
        // ExportXml stays disabled even though a year is selected.
        QCOMPARE(YearOps::organizationOf(f.dm, f.mf.currentYear()), org);
        QCOMPARE(f.mf.yearList()->currentItem()->text(), current);
        QVERIFY(!f.mf.button(Command::ExportXml)->isEnabled());
        QCOMPARE(annualShown, 1);
        QCOMPARE(quarterlyShown, 1);
    }
}

// Each of these five commands, run with no organization chosen, must leave exactly one message,
// the no-organization text. clear() between runs keeps one command's message from counting for the
// next.
void TestMainWindow::yearCommandsNeedSelection()
{
    MainWindowFixture f;
    f.open();
    for (Command c : {Command::AddYear, Command::DeleteYear, Command::ChooseYear, Command::EditYear,
                      Command::EditOrganization}) {
        f.messenger.clear();
        f.mf.runCommand(c);
        QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Не выбрана организация.")});
    }
}

// The add dialog is one object reused between showings. An empty name does nothing, a name of
// blanks is refused with a message and kept in the field, and a valid name closes the dialog.
void TestMainWindow::addOrganization()
{
    MainWindowFixture f;
    f.open();
    const int first = f.addOrganization(QStringLiteral("Первая"));
    f.choose(first);
    f.manager()->show();
    TFormAddOrg *add = f.manager()->addDialog();
    add->nameField()->setText(QStringLiteral("мусор"));
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, add);
        // "Закрыть" forgets what was typed.
        QVERIFY(add->nameField()->text().isEmpty());
        add->acceptButton()->click(); // empty: stays open
        QVERIFY(add->isVisible());
        QVERIFY(f.messenger.texts().isEmpty());
        // Blanks: refused in words, the dialog stays open with what was typed.
        add->nameField()->setText(QStringLiteral("   "));
        add->acceptButton()->click();
        QVERIFY(add->isVisible());
        QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Поле {Наименование организации} не может быть пустым.")});
        QCOMPARE(add->nameField()->text(), QStringLiteral("   "));
        // Guillemets and an apostrophe are accepted as typed, and the new name becomes the
        // manager's current row.
        add->nameField()->setText(QStringLiteral("ООО «Новая» d'Arc"));
        add->acceptButton()->click();
    });
    add->nameField()->setText(QString());
    f.manager()->addButton()->click();

    // After acceptance the dialog is hidden with its field emptied. The list has two rows, and the
    // addition is reported as a status, not a message box.
    QVERIFY(!add->isVisible());
    QVERIFY(add->nameField()->text().isEmpty());
    QCOMPARE(f.manager()->list()->count(), 2);
    QCOMPARE(f.manager()->list()->currentItem()->text(), QStringLiteral("ООО «Новая» d'Arc"));
    QCOMPARE(f.messenger.statuses(), QStringList{QStringLiteral("Организация добавлена")});
    // Added, not chosen.
    QCOMPARE(f.mf.currentOrganization(), first);
}

// Runs once deleting the chosen organization and once deleting the other one.
void TestMainWindow::deleteOrganization_data()
{
    QTest::addColumn<bool>("deleteCurrent");
    QTest::newRow("the current one") << true;
    QTest::newRow("another one") << false;
}

// The first question is answered No, which leaves both organizations and the choice untouched. The
// second is answered Yes, which removes the organization with its years and leaves the survivor
// current in the manager.
void TestMainWindow::deleteOrganization()
{
    QFETCH(bool, deleteCurrent);
    MainWindowFixture f;
    f.open();
    const int kept = f.addOrganization(QStringLiteral("Остается"));
    const int gone = f.addOrganization(QStringLiteral("Удаляется"));
    f.addYear(gone, 2016);
    f.addYear(gone, 2017);
    f.addYear(kept, 2017);
    const int current = deleteCurrent ? gone : kept;
    f.choose(current);
    QVERIFY(f.mf.currentYear() != -1);

    int posted = 0;
    // postEdits must have run twice by the end of the two delete attempts, each time while the
    // doomed row still exists.
    f.mf.hooks().postEdits = [&] {
        // Still there: edits are posted before the rows go.
        QVERIFY(OrganizationOps::exists(f.dm, gone));
        ++posted;
    };
    f.manager()->show();
    // Puts the manager's cursor on the organization to delete, which may differ from the one the
    // main window holds.
    f.manager()->selectOrganization(gone);
    // script queues the answer to the next question; false answers No.
    f.messenger.script({false});
    f.manager()->deleteButton()->click();
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Вы действительно хотите удалить выбранную организацию?"));
    QCOMPARE(f.manager()->list()->count(), 2);
    QCOMPARE(f.mf.currentOrganization(), current);

    f.messenger.script({true});
    f.manager()->deleteButton()->click();
    QCOMPARE(f.manager()->list()->count(), 1);
    QCOMPARE(f.manager()->currentOrganization(), kept);
    QCOMPARE(posted, 2);
    QVERIFY(!OrganizationOps::exists(f.dm, gone));
    // The deleted organization's years go with it: listing them by its id gives nothing.
    QVERIFY(YearOps::list(f.dm, gone).isEmpty());
    QCOMPARE(f.messenger.statuses().last(), QStringLiteral("Организация удалена"));
    // Whichever was deleted, the main window has nothing chosen afterwards.
    QCOMPARE(f.mf.currentOrganization(), -1);
    QCOMPARE(f.mf.currentYear(), -1);
    QCOMPARE(f.mf.yearList()->count(), 0);
    QCOMPARE(f.mf.organizationField(QStringLiteral("NAME")), QString());
    QCOMPARE(f.mf.yearField(QStringLiteral("INN")), QString());
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: "));
}

// After start-up, closing the manager only hides it while organizations remain. Once the only
// organization is deleted, closing it ends the program and hides the main window.
void TestMainWindow::closingManagerLater_data()
{
    QTest::addColumn<bool>("deleteAll");
    QTest::addColumn<bool>("ends");
    QTest::newRow("organizations left") << false << false;
    QTest::newRow("list empty") << true << true;
}

void TestMainWindow::closingManagerLater()
{
    QFETCH(bool, deleteAll);
    QFETCH(bool, ends);
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Единственная"));
    f.addYear(org, 2016);
    f.choose(org);
    QSignalSpy ending(&f.mf, &TMF::programEnds);
    f.manager()->show();
    if (deleteAll) {
        f.messenger.script({true});
        f.manager()->deleteButton()->click();
    }
    // Escape closes the manager the way the user would.
    QTest::keyClick(f.manager(), Qt::Key_Escape);
    QVERIFY(!f.manager()->isVisible());
    QCOMPARE(ending.count(), ends ? 1 : 0);
    QCOMPARE(f.mf.isVisible(), !ends);
    if (!ends)
        QCOMPARE(f.mf.currentOrganization(), org);
}

// Closing the main window asks before ending. No keeps it open with no programEnds. Yes, given
// through the last menu action, hides it, emits programEnds once and runs the closing hook once.
void TestMainWindow::closeQuestion()
{
    MainWindowFixture f;
    f.open();
    f.choose(f.addOrganization(QStringLiteral("Завод")));
    QSignalSpy ending(&f.mf, &TMF::programEnds);
    int released = 0;
    f.mf.hooks().closing = [&] { ++released; };

    f.messenger.script({false});
    // close() returns false when the user refuses.
    QVERIFY(!f.mf.close());
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Завершить работу программы?"));
    QCOMPARE(f.messenger.entries().last().title, QStringLiteral("Сообщение"));
    QCOMPARE(f.messenger.entries().last().icon, Messenger::Icon::Question);
    QVERIFY(f.mf.isVisible());
    QCOMPARE(ending.count(), 0);

    f.messenger.script({true});
    f.mf.applicationMenu()->actions().last()->trigger(); // "Выход"
    QCOMPARE(f.mf.applicationMenu()->actions().last()->text(), QStringLiteral("Выход"));
    QVERIFY(!f.mf.isVisible());
    QCOMPARE(ending.count(), 1);
    QCOMPARE(released, 1);
}

// A DbError thrown out of a command is caught by the window and shown as an error box carrying the
// exception's text. setCommand then replaces About with a counter to prove later commands still
// run.
void TestMainWindow::errorsEscapingCommandsAreShown()
{
    MainWindowFixture f;
    f.open();
    f.mf.setCommand(Command::About, [] { throw DbError(QStringLiteral("Таблица заблокирована")); });
    f.mf.button(Command::About)->click();
    QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Таблица заблокирована")});
    QCOMPARE(f.messenger.entries().last().icon, Messenger::Icon::Error);
    QCOMPARE(f.messenger.entries().last().title, QStringLiteral("Ошибка"));
    // The window goes on: the next command runs.
    int runs = 0;
    f.mf.setCommand(Command::About, [&] { ++runs; });
    f.mf.button(Command::About)->click();
    QCOMPARE(runs, 1);
}

// With dm closed, the add-organization and add-year dialogs each show exactly one error and stay
// open. The actions must close them through their close buttons, or the clicks that opened them
// would never return.
void TestMainWindow::databaseErrorsInDialogsAreShown()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.choose(org);
    f.dm.close(); // every statement fails from here on

    // Taken before the manager shows; it is the same dialog the add button opens modally.
    TFormAddOrg *add = f.manager()->addDialog();
    f.manager()->show();
    whenModal([&](QWidget *) {
        add->nameField()->setText(QStringLiteral("Новая"));
        add->acceptButton()->click();
        QVERIFY(add->isVisible());
        add->closeButton()->click();
    });
    f.manager()->addButton()->click();
    QCOMPARE(f.messenger.entries().size(), 1);
    QCOMPARE(f.messenger.entries().first().icon, Messenger::Icon::Error);
    QVERIFY(!f.messenger.lastText().isEmpty());

    f.messenger.clear();
    whenModal([&](QWidget *) {
        f.mf.addYearForm()->yearField()->setText(QStringLiteral("2016"));
        f.mf.addYearForm()->acceptButton()->click();
        QVERIFY(f.mf.addYearForm()->isVisible());
        f.mf.addYearForm()->closeButton()->click();
    });
    f.mf.button(Command::AddYear)->click();
    QCOMPARE(f.messenger.entries().size(), 1);
    QCOMPARE(f.messenger.entries().first().icon, Messenger::Icon::Error);
    // The failure leaves the chosen organization in place.
    QCOMPARE(f.mf.currentOrganization(), org);
}

// The third argument to setCommand is a guard. With Needs::Organization the command runs only once
// an organization is chosen, and with Needs::Year only once a year is selected. Otherwise the
// matching refusal goes to the messenger and the counter stays put.
void TestMainWindow::pluggedCommandsAndGuards()
{
    MainWindowFixture f;
    f.open();
    int editOrg = 0;
    int editYear = 0;
    int build = 0;
    f.mf.setCommand(Command::EditOrganization, [&] { ++editOrg; }, TMF::Needs::Organization);
    f.mf.setCommand(Command::EditYear, [&] { ++editYear; }, TMF::Needs::Year);
    f.mf.setCommand(Command::BuildAnnual, [&] { ++build; }, TMF::Needs::Year);

    f.mf.button(Command::EditOrganization)->click();
    QCOMPARE(editOrg, 0);
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Не выбрана организация."));

    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.choose(org);
    f.mf.button(Command::EditOrganization)->click();
    f.mf.button(Command::EditYear)->click();
    QCOMPARE(editOrg, 1);
    QCOMPARE(editYear, 0);
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Не выбран год отчетности."));

    f.addYear(org, 2016);
    // markYear(-1) followed by selectYear() leaves a year selected from the one just added, so the
    // Year guard passes for the clicks below.
    f.mf.markYear(-1);
    f.mf.selectYear();
    f.mf.button(Command::EditYear)->click();
    // "Сформировать таблицу" sits on two tabs; both run the same command.
    QCOMPARE(f.mf.buttons(Command::BuildAnnual).size(), 2);
    // Each of the two buttons runs the command once, so build ends at 2.
    for (QAbstractButton *b : f.mf.buttons(Command::BuildAnnual))
        b->click();
    QCOMPARE(editYear, 1);
    QCOMPARE(build, 2);
}

// Ribbon tabs 1 to 5 show the five pages in order, while tab 0 opens the application menu instead.
// The service page starts with no children. setPageContent reparents a widget into a page and
// removes its placeholder label.
void TestMainWindow::menuTabsSwitchPages()
{
    MainWindowFixture f;
    const TMF::Page pages[] = {TMF::Page::Organization, TMF::Page::Year, TMF::Page::Quarterly, TMF::Page::Annual,
                               TMF::Page::Service};
    // pages[tab - 1] because tab 0 is not a page; for example tab 3 maps to pages[2], Quarterly.
    for (int tab = 1; tab <= 5; ++tab) {
        f.mf.selectMenuTab(tab);
        QCOMPARE(f.mf.currentPage(), pages[tab - 1]);
    }
    QVERIFY(f.mf.page(TMF::Page::Service)->children().isEmpty());
    // The application tab opens the menu and leaves the page as it was.
    f.mf.selectMenuTab(3);
    f.mf.selectMenuTab(0);
    QCOMPARE(f.mf.ribbon()->currentTab(), 3);
    QCOMPARE(f.mf.currentPage(), TMF::Page::Quarterly);
    // QTRY_VERIFY spins the event loop until the menu is visible or the timeout passes.
    QTRY_VERIFY(f.mf.applicationMenu()->isVisible());
    f.mf.applicationMenu()->hide();
    QStringList items;
    for (QAction *a : f.mf.applicationMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{QStringLiteral("Настройки"), QStringLiteral("Обновление"), QStringLiteral("О программе"),
                                  QStringLiteral("Справка"), QStringLiteral("-"), QStringLiteral("Выход")}));
    // A grid replaces the placeholder.
    auto *grid = new QLabel(QStringLiteral("grid"));
    f.mf.setPageContent(TMF::Page::Annual, grid);
    QCOMPARE(grid->parentWidget(), f.mf.page(TMF::Page::Annual));
    QVERIFY(!f.mf.page(TMF::Page::Annual)->findChild<QLabel *>(QStringLiteral("placeholder")));
}

// Without a year, a quarter click is refused and the check returns to quarter 1. With a year,
// clicking quarter 3 posts the quarterly edit, switches the quarter and shows the quarterly view
// once. Clicking the already checked quarter shows nothing new and keeps it checked.
void TestMainWindow::quarterButtons()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.choose(org);
    int posted = 0;
    int shown = 0;
    f.mf.hooks().postQuarterlyEdit = [&] { ++posted; };
    f.mf.hooks().show2tpQ = [&] { ++shown; };

    f.mf.quarterButton(3)->click();
    QCOMPARE(f.messenger.lastText(), QStringLiteral("Не выбран год отчетности."));
    QCOMPARE(f.mf.currentQuarter(), 1);
    QVERIFY(f.mf.quarterButton(1)->isChecked());
    QVERIFY(!f.mf.quarterButton(3)->isChecked());

    f.addYear(org, 2016);
    f.mf.selectYear();
    // Zeroed so that only showings caused by the clicks below are counted.
    shown = 0;
    f.mf.quarterButton(3)->click();
    QCOMPARE(f.mf.currentQuarter(), 3);
    QVERIFY(f.mf.quarterButton(3)->isChecked());
    QCOMPARE(posted, 1);
    QCOMPARE(shown, 1);
    f.mf.quarterButton(3)->click();
    QCOMPARE(shown, 1);
    QVERIFY(f.mf.quarterButton(3)->isChecked());
    QCOMPARE(f.mf.quarterButton(3)->toolTip(), QStringLiteral("Выбрать 3й квартал"));
}

// Tracing writes Log.txt in the program folder only while its channel is enabled. With tracing off
// no file appears; with MainWindow on, one selectYear call writes an entry line and an exit line.
void TestMainWindow::traceLogStaysOff()
{
    MainWindowFixture f;
    f.open();
    f.choose(f.addOrganization(QStringLiteral("Завод")));
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("Log.txt"))));

    // The facility works when a developer turns it on.
    TraceLog::setEnabled(TraceLog::Channel::MainWindow, true);
    f.mf.selectYear();
    TraceLog::setEnabled(TraceLog::Channel::MainWindow, false);
    QFile log(f.folder.file(QStringLiteral("Log.txt")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops empty pieces, such as one after a trailing newline, so only the written
    // lines are counted.
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // Entry lines put ">" and exit lines "<" before the method name, after a prefix this test does
    // not check.
    QVERIFY(lines[0].endsWith(QStringLiteral(" >TMF::selectYear ")));
    QVERIFY(lines[1].endsWith(QStringLiteral(" <TMF::selectYear ")));
}

// The choose button enables only when the name has non-blank text. The field holds at most 500
// characters, and name() returns the text untrimmed, spaces included.
void TestMainWindow::nameEntryDialog()
{
    TFormChooseName dialog;
    dialog.setWindowTitle(QStringLiteral("Выбор названия объекта"));
    QVERIFY(!dialog.chooseButton()->isEnabled());
    dialog.nameField()->setText(QStringLiteral("   "));
    QVERIFY(!dialog.chooseButton()->isEnabled());
    dialog.nameField()->setText(QStringLiteral(" Цех № 2 "));
    QVERIFY(dialog.chooseButton()->isEnabled());
    QCOMPARE(dialog.nameField()->maxLength(), 500);
    dialog.show();
    dialog.chooseButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.name(), QStringLiteral(" Цех № 2 "));
}

// The information window collects lines and shows them read-only. saveLines writes them as UTF-8,
// each followed by a newline, so two lines give exactly two newlines.
void TestMainWindow::informationWindow()
{
    TestFolder folder;
    TFormLog log;
    QCOMPARE(log.windowTitle(), QStringLiteral("Информация"));
    QVERIFY(log.minimumWidth() >= 635 && log.minimumHeight() >= 200);
    QVERIFY(log.isEmpty());
    log.addLine(QStringLiteral("Код 1 заменен на 2"));
    log.addLine(QStringLiteral("Вещество «А» удалено"));
    QCOMPARE(log.lines().size(), 2);
    QVERIFY(log.text()->isReadOnly());
    const QString path = folder.file(QStringLiteral("ImportLog.txt"));
    QVERIFY(log.saveLines(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Код 1 заменен на 2\nВещество «А» удалено\n"));
    log.show();
    log.closeButton()->click();
    QVERIFY(!log.isVisible());
}

void TestMainWindow::splashFadesIn()
{
    TSplash splash;
    // The wait counts from start(), so the clock must start first.
    QElapsedTimer clock;
    clock.start();
    // start() sets alpha to 0, and waitAtLeast blocks until at least the given milliseconds have
    // passed since then.
    splash.start();
    QCOMPARE(splash.alpha(), 0);
    splash.waitAtLeast(400);
    QVERIFY(clock.elapsed() >= 400);
    // 17 steps of 15 ms; a busy machine may deliver the timer late, never skip a step.
    QTRY_COMPARE(splash.alpha(), 255);
    // The splash is kept above other windows.
    QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestMainWindow::fitsLaptopScreen()
{
    // Dialogs must stay within 1000 by 700. Every ribbon caption has at most two lines, each no
    // wider than the button's size hint when measured in the button's own font.
    MainWindowFixture f;
    // 1366 × 768 less a task bar: the widest ribbon tab and the pages must fit.
    const QSize needed = f.mf.minimumSizeHint();
    QVERIFY2(needed.width() <= 1350 && needed.height() <= 700,
             qPrintable(QStringLiteral("%1 × %2").arg(needed.width()).arg(needed.height())));
    const QList<QDialog *> dialogs{f.manager(), f.manager()->addDialog(), f.mf.addYearForm(), f.mf.chooseYearForm(),
                                   f.mf.deleteYearForm()};
    for (QDialog *dialog : dialogs)
        QVERIFY(dialog->width() <= 1000 && dialog->height() <= 700);
    // Every ribbon caption is whole on its button.
    for (RibbonButton *b : f.mf.findChildren<RibbonButton *>()) {
        const QFontMetrics fm(b->font());
        for (const QString &line : b->lines())
            QVERIFY2(fm.horizontalAdvance(line) <= b->sizeHint().width(), qPrintable(line));
        QVERIFY(b->lines().size() <= 2);
    }
}

void TestMainWindow::managerAtStartCentredOnScreen()
{
    // The frame centre must lie within 4 pixels, x and y distances summed, of the centre of the
    // screen's available area. frameGeometry includes the window frame, so the whole window is
    // measured.
    MainWindowFixture f;
    // The hidden main window sits anywhere; the manager goes to the middle of the screen all the same.
    f.mf.setGeometry(0, 0, 300, 200);
    f.open();
    // Waits until the window system has placed and exposed the manager, so its geometry is real.
    QVERIFY(QTest::qWaitForWindowExposed(f.manager()));
    const QPoint screenCentre = f.manager()->screen()->availableGeometry().center();
    const QPoint centre = f.manager()->frameGeometry().center();
    QVERIFY2((centre - screenCentre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(centre.x()).arg(centre.y()).arg(screenCentre.x()).arg(screenCentre.y())));
}

// Hovering a ribbon button puts its status tip in the message panel while the year panel keeps its
// text and no panel is hidden. Leaving restores the status shown before the hover.
void TestMainWindow::hintsKeepTheStatusPanels()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.addYear(org, 2017);
    f.choose(org);
    f.mf.showStatus(QStringLiteral("Организация добавлена"));
    RibbonButton *button = nullptr;
    // Takes the first ribbon button that has a status tip.
    for (RibbonButton *b : f.mf.findChildren<RibbonButton *>())
        if (!button && !b->statusTip().isEmpty())
            button = b;
    QVERIFY(button);

    // The mouse comes onto a ribbon button and leaves it again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(f.mf.messagePanelText(), button->statusTip());
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: 2017"));
    // An empty temporary message and no hidden label show that the tip went to the panel and not
    // through QStatusBar::showMessage, which hides widgets added with addWidget.
    QVERIFY(f.mf.statusBar()->currentMessage().isEmpty());
    for (QLabel *panel : f.mf.statusBar()->findChildren<QLabel *>())
        QVERIFY(!panel->isHidden());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // Leaving brings back the status set by showStatus before the hover.
    QCOMPARE(f.mf.messagePanelText(), QStringLiteral("Организация добавлена"));
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: 2017"));
}

// QTEST_MAIN creates the application object and runs every private slot of TestMainWindow. The moc
// include supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwin.moc"
