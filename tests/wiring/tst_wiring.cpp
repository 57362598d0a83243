/*
 * Tests the commands that wireCommands connects to the main window. Each test builds a WiredWindow
 * (a fresh program folder, its databases and a TMF wired before its forms are made), adds
 * organizations and years through OrganizationOps and YearOps, chooses one, then runs a command by
 * button, menu item or runCommand. Modal windows a command opens are answered by a ModalDriver,
 * whose handlers, made with on<T>, act on windows of one class; any window no handler takes is
 * rejected. What the user is told lands in a ScriptedMessenger, and the tests compare those texts,
 * the fields the window shows and the rows in the database afterward.
 */
#include "ImportFixture.h"
#include "OrganizationOps.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "TDM.h"
#include "TFormAbout.h"
#include "TFormChooseOrg.h"
#include "TFormEditObjectsNV.h"
#include "TFormImport.h"
#include "TFormLog.h"
#include "TFormOKATOPick.h"
#include "TFormOrg.h"
#include "TFormOrgYear.h"
#include "TMF.h"
#include "TPathDialog.h"
#include "TestFolder.h"
#include "Wiring.h"
#include "YearOps.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>

using Command = TMF::Command;

namespace {

// A program folder and the main window as start-up makes it: wired first, then its forms created.
struct WiredWindow
{
    TestFolder folder;
    // Members are built in declaration order, so folder must stay above dm, which is opened on its
    // path.
    TDM dm{folder.path()};
    ScriptedMessenger messenger;
    // The second messenger takes the messages of the setup operations, so the texts the tests
    // compare come from the command alone.
    ScriptedMessenger quiet{true};
    // Held by pointer so the window is made in the constructor, after prepare has written into the
    // folder.
    std::unique_ptr<TMF> mf;
    // Counts calls to the show2tpQ hook, replaced below so the import test can see the quarterly
    // view refreshed.
    int quarterlyShown = 0;

    // prepare receives the folder before the window exists; webButtons uses it to write
    // settings.ini.
    explicit WiredWindow(const std::function<void(const QString &)> &prepare = {})
    {
        if (prepare)
            prepare(folder.path());
        mf = std::make_unique<TMF>(dm, messenger);
        wireCommands(*mf);
        // Set after wireCommands and before createForms, so this counter is what the wired
        // commands call.
        mf->hooks().show2tpQ = [this] { ++quarterlyShown; };
        mf->createForms();
        mf->organizationManager()->show(); // the first showing opens the databases
    }
    int addOrganization(const QString &name) { return OrganizationOps::add(dm, quiet, name); }
    // A failed add gives 0 in place of a year id.
    int addYear(int orgId, int year) { return YearOps::add(dm, quiet, orgId, QString::number(year), false).value_or(0); }
    // Selects the organization in the manager and clicks choose, as a user would, making it
    // current in the main window.
    void choose(int orgId)
    {
        mf->organizationManager()->reload(orgId);
        mf->organizationManager()->chooseButton()->click();
    }
};

// Handles, one after another, the modal windows a command opens; each handler gets the window on top and says
// whether it dealt with it. Windows nobody handles are rejected so a test never hangs.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<bool(QWidget *)>;
    // The 20 ms timer starts at construction, so the driver must exist before the command that
    // opens windows runs; handlers are tried in list order.
    explicit ModalDriver(QList<Handler> handlers) : m_handlers(std::move(handlers))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }
    // Class names of the modal windows, each recorded when it comes on top, in that order.
    QStringList seen;

private:
    // A window counts as new whenever it differs from the one seen last, so a window that comes
    // back on top after another closes is recorded and handled again.
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        seen << QString::fromLatin1(modal->metaObject()->className());
        // The first handler that returns true ends the step; the others are not asked.
        for (const Handler &h : std::as_const(m_handlers))
            if (h(modal))
                return;
        // An unhandled dialog is rejected; a modal widget that is not a QDialog is left open.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }
    QList<Handler> m_handlers;
    QTimer m_timer;
    // QPointer turns null when the window is deleted, so a later window at the same address is not
    // mistaken for it.
    QPointer<QWidget> m_last;
};

// Makes a handler that takes only windows castable to T, runs action on them and reports them
// handled.
template<typename T>
ModalDriver::Handler on(std::function<void(T *)> action)
{
    return [action](QWidget *w) {
        T *t = qobject_cast<T *>(w);
        if (!t)
            return false;
        action(t);
        return true;
    };
}

} // namespace

class TestWiring : public QObject
{
    Q_OBJECT

private slots:
    void editorsNeedSelection_data();
    void editorsNeedSelection();
    void organizationEditor_data();
    void organizationEditor();
    void yearEditor_data();
    void yearEditor();
    void territoryPickerFromPages();
    void aboutAndHelp();
    void updateWithoutServer();
    void webButtons_data();
    void webButtons();
    void importNeedsYear();
    void importFolderRefreshesQuarter_data();
    void importFolderRefreshesQuarter();
    void importChooserClosed();
    void closingHookKeepsEarlierOne();
};

// Each row gives the command, whether an organization without years is chosen first, and the
// warning expected.
void TestWiring::editorsNeedSelection_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("withOrganization");
    QTest::addColumn<QString>("guard");
    QTest::newRow("organization, none") << int(Command::EditOrganization) << false << "Не выбрана организация.";
    QTest::newRow("year, no organization") << int(Command::EditYear) << false << "Не выбрана организация.";
    QTest::newRow("year, organization without years") << int(Command::EditYear) << true << "Не выбран год отчетности.";
    QTest::newRow("import, no organization") << int(Command::ImportXml) << false << "Не выбрана организация.";
}

// A driver with no handlers plus an empty seen list shows the command stopped at its check before
// any window opened.
void TestWiring::editorsNeedSelection()
{
    QFETCH(int, command);
    QFETCH(bool, withOrganization);
    QFETCH(QString, guard);
    WiredWindow w;
    if (withOrganization)
        w.choose(w.addOrganization(QStringLiteral("ООО Без лет")));
    // Cleared after setup so that the only text left is the command's own warning.
    w.messenger.clear();
    ModalDriver driver({});
    w.mf->runCommand(Command(command));
    QCOMPARE(w.messenger.texts(), QStringList{guard});
    QCOMPARE(w.messenger.entries().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(int(w.messenger.entries().first().icon), int(Messenger::Icon::Warning));
    QVERIFY(driver.seen.isEmpty());
}

void TestWiring::organizationEditor_data()
{
    QTest::addColumn<bool>("apply");
    QTest::newRow("applied") << true;
    QTest::newRow("cancelled") << false;
}

void TestWiring::organizationEditor()
{
    QFETCH(bool, apply);
    WiredWindow w;
    const int org = w.addOrganization(QStringLiteral("ООО Старое"));
    w.choose(org);
    const QString oldTitle = w.mf->windowTitle();
    w.messenger.script({true}); // "Сохранить изменения?" for the fields left empty
    // The editor must open on the stored name; it is renamed, then applied or rejected.
    ModalDriver driver({on<TFormOrg>([apply](TFormOrg *f) {
        QCOMPARE(f->nameEdit()->text(), QStringLiteral("ООО Старое"));
        f->nameEdit()->setText(QStringLiteral("ООО Новое"));
        if (apply)
            f->apply();
        else
            f->reject();
    })});
    w.mf->button(Command::EditOrganization)->click();
    QCOMPARE(driver.seen, QStringList{QStringLiteral("TFormOrg")});
    const QString shown = apply ? QStringLiteral("ООО Новое") : QStringLiteral("ООО Старое");
    // The organization page and the year page both show the name; the title changes only when the
    // edit is applied.
    QCOMPARE(w.mf->organizationField(QStringLiteral("NAME")), shown);
    QCOMPARE(w.mf->yearField(QStringLiteral("NAME")), shown);
    QCOMPARE(w.mf->windowTitle(), apply ? QStringLiteral("Kestrivan Форма 2-ТП (отходы) - [ООО Новое]") : oldTitle);
    QCOMPARE(OrganizationOps::load(w.dm, org)->name, shown);
    if (apply)
        QVERIFY(w.messenger.statuses().contains(QStringLiteral("Данные организации изменены")));
}

void TestWiring::yearEditor_data()
{
    QTest::addColumn<bool>("apply");
    QTest::newRow("applied") << true;
    QTest::newRow("cancelled") << false;
}

// Two years are added; after choose the later one, 2017, is current.
void TestWiring::yearEditor()
{
    QFETCH(bool, apply);
    WiredWindow w;
    const int org = w.addOrganization(QStringLiteral("ООО Годовое"));
    w.addYear(org, 2016);
    const int year = w.addYear(org, 2017);
    w.choose(org);
    QCOMPARE(w.mf->currentYear(), year);
    // Yes answers for the questions the editor may ask on apply.
    w.messenger.script({true, true, true, true});
    ModalDriver driver({on<TFormOrgYear>([apply](TFormOrgYear *f) {
        f->addressEdit()->setText(QStringLiteral("г. Тверь"));
        f->postEdit()->setText(QStringLiteral("Эколог"));
        if (apply)
            f->apply();
        else
            f->reject();
    })});
    w.mf->button(Command::EditYear)->click();
    QCOMPARE(driver.seen, QStringList{QStringLiteral("TFormOrgYear")});
    // A new year has no address or post, so a cancelled edit leaves both empty on the page and in
    // the database.
    QCOMPARE(w.mf->yearField(QStringLiteral("ADDRESS")), apply ? QStringLiteral("г. Тверь") : QString());
    QCOMPARE(w.mf->yearField(QStringLiteral("COMPILEDFORMPOST")), apply ? QStringLiteral("Эколог") : QString());
    QCOMPARE(YearOps::load(w.dm, year)->address, apply ? QStringLiteral("г. Тверь") : QString());
    QCOMPARE(w.mf->currentYear(), year); // the edited year stays current
}

void TestWiring::territoryPickerFromPages()
{
    WiredWindow w;
    const int org = w.addOrganization(QStringLiteral("ООО Коды"));
    w.addYear(org, 2016);
    w.choose(org);
    // The OKATO fields of the two pages are found by object name; a double-click on each opens the
    // territory picker.
    const QList<QLineEdit *> fields = w.mf->findChildren<QLineEdit *>(QStringLiteral("OKATO"));
    QCOMPARE(fields.size(), 2); // page "Организация" and page "Отчетный период"
    for (QLineEdit *field : fields) {
        const QString before = field->text();
        int rows = -1;
        // Built inside the loop so that each field gets its own driver and its own seen list.
        ModalDriver driver({on<TFormOKATOPick>([&rows](TFormOKATOPick *p) {
            rows = p->list()->rowCount();
            // Picks the first row of the list; rows checks that the list was filled.
            p->list()->setCurrentCell(0, 0);
            p->choose();
        })});
        QTest::mouseDClick(field, Qt::LeftButton);
        QCOMPARE(driver.seen, QStringList{QStringLiteral("TFormOKATOPick")});
        QVERIFY(rows > 0);
        QCOMPARE(field->text(), before); // the pages only show: a choice changes nothing
    }
}

void TestWiring::aboutAndHelp()
{
    WiredWindow w;
    w.choose(w.addOrganization(QStringLiteral("ООО Справка")));
    // The About window must show the version set here in one of its labels.
    w.mf->setProgramVersion(QStringLiteral("2.3.4.5"));
    QString aboutText;
    ModalDriver driver({on<TFormAbout>([&aboutText](TFormAbout *a) {
        for (QLabel *label : a->findChildren<QLabel *>())
            aboutText += label->text() + QLatin1Char('\n');
        a->accept();
    })});
    w.mf->runCommand(Command::About);
    QCOMPARE(driver.seen, QStringList{QStringLiteral("TFormAbout")});
    QVERIFY2(aboutText.contains(QStringLiteral("2.3.4.5")), qPrintable(aboutText));

    // The manual is not in a fresh program folder; the menu item runs the same command.
    w.messenger.clear();
    // The help item is found by its text in the application menu; a fresh folder has no manual, so
    // the item and the button report the same missing file.
    QAction *help = nullptr;
    for (QAction *a : w.mf->applicationMenu()->actions())
        if (a->text() == QStringLiteral("Справка"))
            help = a;
    QVERIFY(help);
    help->trigger();
    QCOMPARE(w.messenger.texts(), QStringList{QStringLiteral("Файл справки не найден.")});
    w.messenger.clear();
    w.mf->button(Command::Help)->click();
    QCOMPARE(w.messenger.texts(), QStringList{QStringLiteral("Файл справки не найден.")});
}

void TestWiring::updateWithoutServer()
{
    WiredWindow w;
    w.messenger.clear();
    // A fresh folder has no update server set, so the command reports it and stops.
    w.mf->button(Command::Update)->click();
    QCOMPARE(w.messenger.texts(), QStringList{QStringLiteral("Обновление программы не настроено.")});
}

void TestWiring::webButtons_data()
{
    QTest::addColumn<QString>("portal");
    QTest::addColumn<QString>("support");
    QTest::newRow("both") << "https://portal.example.org/" << "https://help.example.org/";
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("portal only") << "https://portal.example.org/" << QString();
}

void TestWiring::webButtons()
{
    QFETCH(QString, portal);
    QFETCH(QString, support);
    // The Web keys are written to settings.ini before the window is built, so the buttons are
    // enabled only for the addresses present.
    WiredWindow w([&](const QString &folder) {
        QSettings ini(QDir(folder).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        if (!portal.isEmpty())
            ini.setValue(QStringLiteral("Web/Portal"), portal);
        if (!support.isEmpty())
            ini.setValue(QStringLiteral("Web/Support"), support);
    });
    QAbstractButton *portalButton = w.mf->button(Command::ReportingPortal);
    QAbstractButton *siteButton = w.mf->button(Command::WebSite);
    QCOMPARE(portalButton->isEnabled(), !portal.isEmpty());
    QCOMPARE(siteButton->isEnabled(), !support.isEmpty());
    // The tooltip names the site's host, not the full address.
    if (!support.isEmpty())
        QCOMPARE(siteButton->toolTip(), QStringLiteral("Открыть сайт help.example.org"));
    // An unset address: the command does nothing, not even the main window's "not yet available" note.
    if (portal.isEmpty())
        w.mf->runCommand(Command::ReportingPortal);
    if (support.isEmpty())
        w.mf->runCommand(Command::WebSite);
    // Neither unset command leaves text in the message panel.
    QCOMPARE(w.mf->messagePanelText(), QString());
}

void TestWiring::importNeedsYear()
{
    WiredWindow w;
    w.choose(w.addOrganization(QStringLiteral("ООО Без лет")));
    w.messenger.clear();
    ModalDriver driver({});
    // With no year the import warns and opens nothing, and the quarterly view is not refreshed.
    w.mf->button(Command::ImportXml)->click();
    QCOMPARE(w.messenger.texts(), QStringList{QStringLiteral("Не выбран год отчетности.")});
    QVERIFY(driver.seen.isEmpty());
    QCOMPARE(w.quarterlyShown, 0);
}

void TestWiring::importFolderRefreshesQuarter_data()
{
    QTest::addColumn<bool>("keepObject");
    QTest::addColumn<bool>("withdrawnCode");
    QTest::newRow("object kept") << true << false;
    QTest::newRow("object unticked in the objects window") << false << false;
    QTest::newRow("withdrawn code: the information window and its line in ImportLog.txt") << true << true;
}

void TestWiring::importFolderRefreshesQuarter()
{
    QFETCH(bool, keepObject);
    QFETCH(bool, withdrawnCode);
    WiredWindow w;
    const int org = w.addOrganization(QStringLiteral("ООО Импорт"));
    const int year = w.addYear(org, 2016);
    w.choose(org);
    QTemporaryDir sources;
    QuarterReport report;
    report.wasteFact = {wasteLine(1, 1)};
    report.klotx = {klotxLine(1, 1, kCodeA)};
    QString logLine;
    // The second code is registered as withdrawn in the service database, and the report gets a
    // second line with it; the import must log its removal.
    if (withdrawnCode) {
        Sql::exec(w.dm.service(), QStringLiteral("insert into FKKO_DELETED (FKKO, NAME, REASON) values (?, ?, ?)"),
                  {kCodeB, QStringLiteral("x"), QStringLiteral("Исключен")});
        report.wasteFact << wasteLine(1, 2);
        report.klotx << klotxLine(1, 2, kCodeB);
        logLine = QStringLiteral("[Удалено] Вещество с кодом <%1> [Отход из файла] удалено (Исключен)").arg(kCodeB);
    }
    // The report is written as a folder of files, the form the path dialog is given below.
    report.writeFolder(sources.filePath(QStringLiteral("report")));
    const int shownBefore = w.quarterlyShown;
    w.messenger.script({true, true, true, true});
    int reviewed = -1;
    QStringList shownLog;
    // Goes through the import in order: the XML choice, the typed folder path, the objects review
    // (unticking the first object's import flag when it is not kept), then the log window, whose
    // lines are saved.
    ModalDriver driver({on<TFormImport>([](TFormImport *f) { f->xmlButton()->click(); }),
                        on<TPathDialog>([&](TPathDialog *d) {
                            d->findChild<QLineEdit *>(QStringLiteral("address"))
                                ->setText(QDir::toNativeSeparators(sources.filePath(QStringLiteral("report"))));
                            d->goToTyped();
                            d->accept();
                        }),
                        on<TFormEditObjectsNV>([&](TFormEditObjectsNV *f) {
                            reviewed = f->grid()->rowCount();
                            if (!keepObject)
                                emit f->grid()->cellClicked(0, TFormEditObjectsNV::column(NvFlags::Import));
                            f->proceed();
                        }),
                        on<TFormLog>([&shownLog](TFormLog *l) {
                            shownLog = l->lines();
                            l->closeButton()->click();
                        })});
    w.mf->button(Command::ImportXml)->click();
    // Only the first three windows are compared, since what follows the objects review differs
    // between rows.
    QVERIFY2(driver.seen.mid(0, 3)
                 == QStringList({QStringLiteral("TFormImport"), QStringLiteral("TPathDialog"), QStringLiteral("TFormEditObjectsNV")}),
             qPrintable(driver.seen.join(u',') + QLatin1Char(' ') + w.messenger.texts().join(u'|')));
    // The report has one object, so the review grid shows one row.
    QCOMPARE(reviewed, 1);
    const int rows = Sql::scalar(w.dm.working(), QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_YEAR=? and QUARTER=1"),
                                 {year}).toInt();
    // Quarter 1 gets rows only when the object stayed ticked.
    QCOMPARE(rows > 0, keepObject);
    // The quarterly view is refreshed once after the import, even when nothing was imported.
    QCOMPARE(w.quarterlyShown, shownBefore + 1);
    QCOMPARE(shownLog, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    // Every completed import appends its heading to ImportLog.txt, and its lines when it has any.
    QFile importLog(w.folder.file(QStringLiteral("ImportLog.txt")));
    QVERIFY(importLog.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(importLog.readAll());
    QVERIFY2(written.startsWith(QStringLiteral("=== Импорт ")), qPrintable(written));
    // Without a withdrawn code the file ends with its count of codes not found in the catalogue,
    // which is 0 here.
    if (withdrawnCode)
        QVERIFY(written.endsWith(logLine + QStringLiteral("\r\n")));
    else
        QVERIFY(written.endsWith(QStringLiteral("не найдено в каталоге ФККО: 0.\r\n")));
}

void TestWiring::importChooserClosed()
{
    WiredWindow w;
    const int org = w.addOrganization(QStringLiteral("ООО Импорт"));
    const int year = w.addYear(org, 2016);
    w.choose(org);
    w.messenger.clear();
    // Closing the chooser ends the import with no message, no quarterly rows, and the year still
    // current.
    ModalDriver driver({on<TFormImport>([](TFormImport *f) { f->closeButton()->click(); })});
    w.mf->button(Command::ImportXml)->click();
    QCOMPARE(driver.seen, QStringList{QStringLiteral("TFormImport")});
    QVERIFY(w.messenger.texts().isEmpty());
    QCOMPARE(Sql::scalar(w.dm.working(), QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_YEAR=?"), {year}).toInt(), 0);
    QCOMPARE(w.mf->currentYear(), year);
}

// Wiring runs after other code may have set the closing hook; the import's own release must not replace it.
void TestWiring::closingHookKeepsEarlierOne()
{
    TestFolder folder;
    TDM dm(folder.path());
    ScriptedMessenger messenger;
    TMF mf(dm, messenger);
    int earlier = 0;
    // Set before wireCommands; one call of the hook afterward must still run it exactly once.
    mf.hooks().closing = [&earlier] { ++earlier; };
    wireCommands(mf);
    QVERIFY(mf.hooks().closing);
    mf.hooks().closing();
    QCOMPARE(earlier, 1);
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
