/*
 * Tests drive the main window's year dialogs for adding, choosing and deleting a year, acting as
 * the user would. Each test builds a MainWindowFixture, adds organizations and years, and chooses
 * an organization. It then registers a whenModal callback and clicks the button or list that opens
 * the dialog. The callback works the modal dialog and closes it. After the click returns, the test
 * checks the window's current year, quarter and object, the buttons, the messenger's texts and
 * statuses, and the database. The callback must be registered before the click, since it is what
 * ends the modal session.
 */
#include "MainWindowFixture.h"

#include "Sql.h"
#include "TFormAddYear.h"
#include "TFormChooseYear.h"
#include "TFormDeleteYear.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using Command = TMF::Command;

namespace {

// Gathers the texts of all items in row order, so a comparison also checks the order in which a
// list shows the years.
QStringList yearTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Finds the first row whose text equals the year and returns -1 when none does, so tests pick rows
// by text rather than by assumed position.
int rowOf(const QListWidget *list, const QString &year)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == year)
            return i;
    return -1;
}

} // namespace

class TestYearDialogs : public QObject
{
    Q_OBJECT

private slots:
    void addYear_data();
    void addYear();
    void addYearCopiesRequisitesOnRequest();
    void chooseYear();
    void chooseYearCancelled();
    void deleteYear();
    void deleteLastYear();
};

// An empty refusal means the year must be accepted. 2005 and 2050 are the accepted ends of the
// range, 2004, 2051 and 0 fall outside it, and 2016 is already a year of the chosen organization.
void TestYearDialogs::addYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");

    const QString range = QStringLiteral("Указанный год выходит за границы допустимого диапазона [2005-2050]");
    QTest::newRow("2004") << QStringLiteral("2004") << range;
    QTest::newRow("2051") << QStringLiteral("2051") << range;
    QTest::newRow("0") << QStringLiteral("0") << range;
    QTest::newRow("2005") << QStringLiteral("2005") << QString();
    QTest::newRow("2050") << QStringLiteral("2050") << QString();
    QTest::newRow("present") << QStringLiteral("2016") << QStringLiteral("Указанный год уже есть в списках для данной организации");
}

// Through the main window's button, as the user adds a year.
void TestYearDialogs::addYear()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);

    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    const int other = f.addOrganization(QStringLiteral("Другой"));
    f.addYear(org, 2016);
    // The other organization already holds 2005 and 2050, so the accepted rows also show that only
    // the chosen organization's years count as duplicates.
    f.addYear(other, 2005);
    f.addYear(other, 2050);
    f.choose(org);
    const int before = f.mf.currentYear();
    // Object 5 and quarter 2 are set beforehand so the success checks can see that adding a year
    // resets the object to 0 but keeps the quarter.
    f.mf.setCurrentObject(5);
    f.mf.quarterButton(2)->click();
    // Earlier messages are dropped, so the refusal check below sees only what the dialog produced.
    f.messenger.clear();

    TFormAddYear *dialog = f.mf.addYearForm();
    bool stayedOpen = false;
    // The callback runs while the dialog is modal; the checks after the click see the state it
    // leaves behind.
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, dialog);
        // The accept button starts disabled while the year field is empty.
        QVERIFY(!dialog->acceptButton()->isEnabled());
        // The extra '9x' shows the field takes only digits and at most four: typing '20049x'
        // leaves '2004', while typing '09x' for the '0' row leaves '09'.
        QTest::keyClicks(dialog->yearField(), typed + QStringLiteral("9x"));
        QCOMPARE(dialog->yearField()->text(), (typed + QStringLiteral("9")).left(4));
        // The text is reset because the typing above may have left an extra digit, as in '09'.
        dialog->yearField()->setText(typed);
        QVERIFY(dialog->acceptButton()->isEnabled());
        dialog->acceptButton()->click();
        // A refused year keeps the dialog open, so it is closed through its close button to end
        // the modal session.
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->closeButton()->click();
    });
    f.mf.button(Command::AddYear)->click();

    // The field is emptied once the dialog is done, whether the year was accepted or refused.
    QVERIFY(dialog->yearField()->text().isEmpty());
    QCOMPARE(stayedOpen, !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(f.messenger.texts(), QStringList{refusal});
        QCOMPARE(f.messenger.entries().first().title, QStringLiteral("Сообщение"));
        QCOMPARE(f.messenger.entries().first().icon, Messenger::Icon::Error);
        QCOMPARE(f.mf.currentYear(), before);
        // After a refusal the organization still has only its 2016.
        QCOMPARE(YearOps::list(f.dm, org).size(), 1);
        return;
    }
    QCOMPARE(f.messenger.statuses(), QStringList{QStringLiteral("Год добавлен")});
    QCOMPARE(f.mf.currentYearText(), typed);
    QCOMPARE(f.mf.yearList()->currentItem()->text(), typed);
    QCOMPARE(f.mf.currentObject(), 0);
    QCOMPARE(f.mf.currentQuarter(), 2);
    QCOMPARE(YearOps::organizationOf(f.dm, f.mf.currentYear()), org);
    // With 2016 and the new year there are two years, so choosing is enabled; with a single year
    // it is not, as deleteLastYear checks.
    QVERIFY(f.mf.button(Command::ChooseYear)->isEnabled());
    // The year's first object is there.
    QCOMPARE(Sql::scalar(f.dm.working(), QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ?"), {f.mf.currentYear()})
                 .toInt(),
             1);
}

void TestYearDialogs::addYearCopiesRequisitesOnRequest()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    OrgRequisites r = *OrganizationOps::load(f.dm, org);
    r.sname = QStringLiteral("З");
    r.director = QStringLiteral("Иванов И. И.");
    r.okpo = QStringLiteral("12345678");
    QCOMPARE(OrganizationOps::save(f.dm, f.quiet, r), OrganizationOps::SaveOutcome::Saved);
    f.choose(org);

    TFormAddYear *dialog = f.mf.addYearForm();
    // The copy box starts checked on the dialog's first use.
    QVERIFY(dialog->copyRequisitesBox()->isChecked());
    for (const auto &[year, copy] : {std::pair{QStringLiteral("2016"), true}, std::pair{QStringLiteral("2017"), false}}) {
        // The init-captures copy the pair's members into the callback; on each pass the box is set
        // before the year is typed and accepted.
        whenModal([&, year = year, copy = copy](QWidget *) {
            dialog->copyRequisitesBox()->setChecked(copy);
            dialog->yearField()->setText(year);
            dialog->acceptButton()->click();
        });
        f.mf.button(Command::AddYear)->click();
        QCOMPARE(f.mf.currentYearText(), year);
        // DIRECTOR and OKPO come from the saved requisites only when the box was checked, while
        // NAME is filled from the organization's name either way.
        QCOMPARE(f.mf.yearField(QStringLiteral("DIRECTOR")), copy ? r.director : QString());
        QCOMPARE(f.mf.yearField(QStringLiteral("OKPO")), copy ? r.okpo : QString());
        QCOMPARE(f.mf.yearField(QStringLiteral("NAME")), QStringLiteral("Завод"));
    }
    // The box keeps its state between uses.
    QVERIFY(!dialog->copyRequisitesBox()->isChecked());
}

void TestYearDialogs::chooseYear()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    for (int y : {2015, 2016, 2017})
        f.addYear(org, y);
    f.choose(org);
    // Quarter 4 and object 9 are set so the checks can show that choosing keeps the quarter and
    // resets the object.
    f.mf.quarterButton(4)->click();
    f.mf.setCurrentObject(9);
    int annual = 0;
    // Counts calls of the show2tp hook; one choice must trigger it exactly once.
    f.mf.hooks().show2tp = [&] { ++annual; };

    TFormChooseYear *dialog = f.mf.chooseYearForm();
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, dialog);
        QCOMPARE(yearTexts(dialog->list()), (QStringList{QStringLiteral("2015"), QStringLiteral("2016"), QStringLiteral("2017")}));
        // The dialog preselects the current year, 2017 here, and 2015 on the second opening below.
        QCOMPARE(dialog->list()->currentItem()->text(), QStringLiteral("2017"));
        QVERIFY(dialog->chooseButton()->isEnabled());
        dialog->list()->setCurrentRow(rowOf(dialog->list(), QStringLiteral("2015")));
        dialog->chooseButton()->click();
    });
    f.mf.button(Command::ChooseYear)->click();

    QVERIFY(!dialog->isVisible());
    QCOMPARE(f.mf.currentYearText(), QStringLiteral("2015"));
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: 2015"));
    QCOMPARE(f.mf.currentQuarter(), 4);
    QCOMPARE(f.mf.currentObject(), 0);
    QCOMPARE(annual, 1);

    // A click on the year list of the page opens the same dialog; a double click on a year chooses it.
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, dialog);
        QCOMPARE(dialog->list()->currentItem()->text(), QStringLiteral("2015"));
        QListWidgetItem *item = dialog->list()->item(rowOf(dialog->list(), QStringLiteral("2016")));
        dialog->list()->setCurrentItem(item);
        // The signal is emitted directly rather than produced by mouse events on the item.
        emit dialog->list()->itemDoubleClicked(item);
    });
    // Point (10, 5) lies inside the list's viewport near its top, so the click lands on the page's
    // year list.
    QTest::mouseClick(f.mf.yearList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(f.mf.currentYearText(), QStringLiteral("2016"));
    QCOMPARE(f.mf.currentQuarter(), 4);
}

void TestYearDialogs::chooseYearCancelled()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.addYear(org, 2015);
    f.addYear(org, 2016);
    f.choose(org);
    const int current = f.mf.currentYear();
    // Another row is selected before closing, so the checks show that closing discards the
    // selection and the current year stays 2016.
    whenModal([&](QWidget *) {
        f.mf.chooseYearForm()->list()->setCurrentRow(0);
        f.mf.chooseYearForm()->closeButton()->click();
    });
    f.mf.button(Command::ChooseYear)->click();
    QCOMPARE(f.mf.currentYear(), current);
    QCOMPARE(f.mf.currentYearText(), QStringLiteral("2016"));
}

void TestYearDialogs::deleteYear()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    for (int y : {2015, 2016, 2017})
        f.addYear(org, y);
    f.choose(org);
    // Index 1 of the organization's three years is taken to be 2016.
    const int y2016 = YearOps::list(f.dm, org).at(1).id;
    int closed = 0;
    // Counts calls of closeTables; a deletion must trigger it at least once.
    f.mf.hooks().closeTables = [&] { ++closed; };

    TFormDeleteYear *dialog = f.mf.deleteYearForm();
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, dialog);
        QCOMPARE(dialog->list()->currentItem()->text(), QStringLiteral("2017"));
        QVERIFY(dialog->deleteButton()->isEnabled());
        dialog->list()->setCurrentRow(rowOf(dialog->list(), QStringLiteral("2016")));
        // The first confirmation is answered no: the question is shown, nothing is deleted and the
        // dialog stays open. The second is answered yes.
        f.messenger.script({false});
        dialog->deleteButton()->click();
        QCOMPARE(f.messenger.lastText(), QStringLiteral("Удалить данные выбранного года?"));
        QVERIFY(dialog->isVisible());
        f.messenger.script({true});
        dialog->deleteButton()->click();
    });
    f.mf.button(Command::DeleteYear)->click();

    QVERIFY(!dialog->isVisible());
    // Once the dialog has closed, its delete button is disabled.
    QVERIFY(!dialog->deleteButton()->isEnabled());
    QVERIFY(!YearOps::load(f.dm, y2016));
    QCOMPARE(yearTexts(f.mf.yearList()), (QStringList{QStringLiteral("2015"), QStringLiteral("2017")}));
    // Whichever year went, the earliest one left becomes current.
    QCOMPARE(f.mf.currentYearText(), QStringLiteral("2015"));
    QCOMPARE(f.messenger.statuses(), QStringList{QStringLiteral("Год удален")});
    QVERIFY(closed >= 1);
}

void TestYearDialogs::deleteLastYear()
{
    MainWindowFixture f;
    f.open();
    const int org = f.addOrganization(QStringLiteral("Завод"));
    f.addYear(org, 2016);
    f.choose(org);
    // With a single year, deleting is possible but choosing is not.
    QVERIFY(f.mf.button(Command::DeleteYear)->isEnabled());
    QVERIFY(!f.mf.button(Command::ChooseYear)->isEnabled());

    // Every confirmation is answered yes without a script.
    f.messenger.setDefaultAnswer(true);
    // No row is picked, so the dialog's preselected year, the only one, is deleted.
    whenModal([&](QWidget *) { f.mf.deleteYearForm()->deleteButton()->click(); });
    f.mf.button(Command::DeleteYear)->click();

    // With no year left, currentYear is -1, the panel shows its caption with no number, both year
    // buttons and the three burial fields are disabled, and the year fields read empty.
    QCOMPARE(f.mf.currentYear(), -1);
    QCOMPARE(f.mf.yearPanelText(), QStringLiteral("Текущий год: "));
    QVERIFY(!f.mf.button(Command::DeleteYear)->isEnabled());
    QVERIFY(!f.mf.button(Command::ChooseYear)->isEnabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!f.mf.burialField(i)->isEnabled());
    QCOMPARE(f.mf.yearField(QStringLiteral("ADDRESS")), QString());
    f.messenger.clear();
    // runCommand goes around the disabled button; the command then refuses with a message that no
    // year is chosen.
    f.mf.runCommand(Command::DeleteYear);
    QCOMPARE(f.messenger.texts(), QStringList{QStringLiteral("Не выбран год отчетности.")});
}

QTEST_MAIN(TestYearDialogs)
#include "tst_yeardialogs.moc"
