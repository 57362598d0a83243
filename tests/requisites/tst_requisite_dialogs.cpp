/*
 * Exercises the organization editor, the year editor and the two pickers they open, through their
 * accessors, on a fresh database holding one filled organization and one year. Modal pickers are
 * driven by whenModal, which queues a callback that runs once the dialog's own event loop starts;
 * buttons are found by their visible text. Each test checks both what the widgets show and what
 * load returns afterwards, so it pins when an edit reaches the database and when it does not.
 */
#include "OrganizationOps.h"
#include "PickerField.h"
#include "RequisiteDateEdit.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TFormChooseRpn.h"
#include "TFormOKATOPick.h"
#include "TFormOrg.h"
#include "TFormOrgYear.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace {

// Runs `act` on the modal dialog of type T once it is shown.
template<typename T>
void whenModal(std::function<void(T *)> act)
{
    // A zero-delay timer fires from the event loop, which here is the loop of the modal exec()
    // started next, so whenModal must be called before the click that opens the dialog. QVERIFY
    // inside the lambda returns only from the lambda.
    QTimer::singleShot(0, [act]() {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

// Returns the first push button whose text equals the given one exactly, or nullptr when none
// does.
QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// init and cleanup give each slot a fresh folder and fresh databases.
class TestRequisiteDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orgEditorShowsAndSaves();
    void orgEditorRefusesBlankName();
    void orgEditorProblemsNoKeepsItOpen();
    void orgEditorCancelChangesNothing();
    void orgEditorTypedLimits_data();
    void orgEditorTypedLimits();
    void orgEditorKeepsLongStoredValues();
    void orgEditorInvalidDate();
    void orgEditorWheelLeavesScale();
    void orgEditorTerritoryPicker();

    void yearEditorFillFromOrganization();
    void yearEditorOfficePicker();
    void yearEditorOfficeWithTrailingBlank();
    void yearEditorEmptyDateKeepsStored();

    void territoryPickerSearch();
    void territoryPickerCloseAndEmpty();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    int m_orgId = 0, m_yearId = 0;
};

void TestRequisiteDialogs::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_dm->openService();
    ScriptedMessenger m(true);
    m_orgId = OrganizationOps::add(*m_dm, m, QStringLiteral("ООО Ромашка"));
    OrgRequisites r = *OrganizationOps::load(*m_dm, m_orgId);
    r.sname = QStringLiteral("Ромашка");
    r.inn = QStringLiteral("7707083893");
    r.kpp = QStringLiteral("773601001");
    r.index = QStringLiteral("300041");
    r.address = QStringLiteral("г. Тула");
    r.street = QStringLiteral("ул. Ленина, 1");
    r.phone = QStringLiteral("8 (4872) 00-00-00");
    r.director = QStringLiteral("Иванов И. И.");
    // Scale 2 and the OKOGU and OKFS codes are checked later. The editor must show index 2 and
    // carry the two codes, which it does not show, through a save.
    r.scale = 2;
    r.regDate = QStringLiteral("10.10.2010");
    r.okpo = QStringLiteral("12345678");
    r.okved = QStringLiteral("20.14");
    r.okato = QStringLiteral("70401000000");
    r.oktmo = QStringLiteral("70701000");
    r.okogu = QStringLiteral("4210007");
    r.okfs = QStringLiteral("16");
    QCOMPARE(OrganizationOps::save(*m_dm, m, r), OrganizationOps::SaveOutcome::Saved);
    // The year is added after the organization is saved, and its address starts empty, as
    // yearEditorFillFromOrganization expects.
    m_yearId = *YearOps::add(*m_dm, m, m_orgId, QStringLiteral("2016"), false);
}

void TestRequisiteDialogs::cleanup()
{
    // m_dm is reset before m_folder so the databases close while their files still exist.
    m_dm.reset();
    m_folder.reset();
}

// Loads, shows and saves one field of each kind: plain edits, the scale combo, the registration
// date, the read-only territory codes and a checkbox.
void TestRequisiteDialogs::orgEditorShowsAndSaves()
{
    ScriptedMessenger m;
    TFormOrg form(*m_dm, m, m_orgId);
    QVERIFY(form.isLoaded());
    QCOMPARE(form.windowTitle(), QStringLiteral("Данные организации"));
    QCOMPARE(form.nameEdit()->text(), QStringLiteral("ООО Ромашка"));
    QCOMPARE(form.indexEdit()->text(), QStringLiteral("300041"));
    QCOMPARE(form.scaleBox()->currentIndex(), 2);
    QCOMPARE(form.scaleBox()->count(), 5);
    QCOMPARE(form.scaleBox()->itemText(1), QStringLiteral("МКП (микро предприятиe)"));
    QCOMPARE(form.regDateEdit()->dateText(), QStringLiteral("10.10.2010"));
    QCOMPARE(form.okatoField()->text(), QStringLiteral("70401000000"));
    QVERIFY(form.okatoField()->lineEdit()->isReadOnly());
    QVERIFY(form.oktmoEdit()->isReadOnly());

    form.nameEdit()->setText(QStringLiteral("ООО \"Ромашка-2\""));
    form.okvedEdit()->clear();
    // Quotes of both kinds are typed key by key and must be stored unchanged.
    QTest::keyClicks(form.okvedEdit(), QStringLiteral("\"20.14\", '20.15'"));
    form.scaleBox()->setCurrentIndex(4);
    form.foreignIndividualBox()->setChecked(true);
    form.show();
    QTest::mouseClick(button(&form, QStringLiteral("Применить")), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // A successful save shows no message box and reports one status line instead.
    QVERIFY(m.texts().isEmpty());
    QCOMPARE(m.statuses(), QStringList{QStringLiteral("Данные организации изменены")});
    const OrgRequisites stored = *OrganizationOps::load(*m_dm, m_orgId);
    QCOMPARE(stored.name, QStringLiteral("ООО \"Ромашка-2\""));
    QCOMPARE(stored.okved, QStringLiteral("\"20.14\", '20.15'"));
    QCOMPARE(stored.scale, 4);
    QVERIFY(stored.foreignIndividual);
    // Hidden codes written back unchanged.
    QCOMPARE(stored.okogu, QStringLiteral("4210007"));
    QCOMPARE(stored.okfs, QStringLiteral("16"));
}

// A name of blanks is refused before anything is written: the dialog stays open, and the phone
// typed at the same time is not stored either.
void TestRequisiteDialogs::orgEditorRefusesBlankName()
{
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    form.nameEdit()->setText(QStringLiteral("   "));
    form.phoneEdit()->setText(QStringLiteral("000"));
    form.show();
    form.apply();
    QVERIFY(form.isVisible());
    QCOMPARE(m.texts(), QStringList{QStringLiteral("Поле {Наименование организации} не может быть пустым.")});
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->phone, QStringLiteral("8 (4872) 00-00-00"));
}

// The problems question lists the INN, the KPP and a street of blanks. Answering no keeps the
// dialog open and leaves the stored INN as it was. Each finding ends in a newline, and a blank
// line comes before the question.
void TestRequisiteDialogs::orgEditorProblemsNoKeepsItOpen()
{
    ScriptedMessenger m;
    m.script({false});
    TFormOrg form(*m_dm, m, m_orgId);
    form.innEdit()->clear();
    form.streetEdit()->setText(QStringLiteral("  "));
    form.show();
    form.apply();
    QVERIFY(form.isVisible());
    QCOMPARE(m.texts(), QStringList{QStringLiteral("Обнаружены следующие ошибки:\n"
                                                   "Поле {ИНН организации}: некорректное значение\n"
                                                   "Поле {КПП организации}: некорректное значение\n"
                                                   "Поле {Улица}: не заполнено\n"
                                                   "\nСохранить изменения?")});
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->inn, QStringLiteral("7707083893"));
}

// Cancel closes with Rejected, writes nothing and shows no message.
void TestRequisiteDialogs::orgEditorCancelChangesNothing()
{
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    form.nameEdit()->setText(QStringLiteral("Другое"));
    form.show();
    QTest::mouseClick(button(&form, QStringLiteral("Отмена")), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->name, QStringLiteral("ООО Ромашка"));
    QVERIFY(m.entries().isEmpty());
}

// Each row types a string key by key and expects the edit to keep digits only, up to the field's
// length: 12 for the INN, 9 for the KPP, 6 for the index. For example, 7736O1 001 loses the letter
// O and the blank and gives 77361001.
void TestRequisiteDialogs::orgEditorTypedLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("INN with blanks and letters") << "inn" << "77 07a08b3893" << "7707083893";
    QTest::newRow("INN of 13 digits") << "inn" << "5001007322591" << "500100732259";
    QTest::newRow("KPP of 11 digits") << "kpp" << "77360100123" << "773601001";
    QTest::newRow("KPP with letters") << "kpp" << "7736O1 001" << "77361001";
    QTest::newRow("index of 7 digits") << "index" << "3000411" << "300041";
    QTest::newRow("index with a blank") << "index" << "300 041" << "300041";
    QTest::newRow("OKPO letters") << "okpo" << "12-34x56" << "123456";
}

void TestRequisiteDialogs::orgEditorTypedLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    QLineEdit *edit = field == QLatin1String("inn")     ? form.innEdit()
                      : field == QLatin1String("kpp")   ? form.kppEdit()
                      : field == QLatin1String("index") ? form.indexEdit()
                                                         : form.okpoEdit();
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void TestRequisiteDialogs::orgEditorKeepsLongStoredValues()
{
    // Values stored by other means are shown whole and written back unchanged.
    Sql::exec(m_dm->working(), QStringLiteral("update Organizations set ADDJ_INDEX = 3000411, INN = '77 07' where \"_ID_ORG\" = ?"), {m_orgId});
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    QCOMPARE(form.indexEdit()->text(), QStringLiteral("3000411"));
    QCOMPARE(form.innEdit()->text(), QStringLiteral("77 07"));
    form.apply();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->index, QStringLiteral("3000411"));
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->inn, QStringLiteral("77 07"));
}

// An impossible day is shown as typed and marked. Apply still accepts and saves the other fields,
// but the stored registration date keeps its earlier value.
void TestRequisiteDialogs::orgEditorInvalidDate()
{
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    RequisiteDateEdit *date = form.regDateEdit();
    QVERIFY(!date->isMarkedInvalid());
    date->selectAll();
    date->setCursorPosition(0);
    date->clear();
    QTest::keyClicks(date, QStringLiteral("31022016"));
    QCOMPARE(date->dateText(), QStringLiteral("31.02.2016"));
    QVERIFY(date->isMarkedInvalid());
    form.phoneEdit()->setText(QStringLiteral("111"));
    form.apply();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(date->dateText(), QStringLiteral("31.02.2016"));
    const OrgRequisites stored = *OrganizationOps::load(*m_dm, m_orgId);
    QCOMPARE(stored.regDate, QStringLiteral("10.10.2010"));
    QCOMPARE(stored.phone, QStringLiteral("111"));

    // A later typed date can be marked too. Clearing removes the mark and leaves empty text, and a
    // leap day in a leap year is accepted as a real date.
    date->clear();
    QTest::keyClicks(date, QStringLiteral("01011999"));
    QVERIFY(date->isMarkedInvalid());
    date->clear();
    QVERIFY(!date->isMarkedInvalid());
    QCOMPARE(date->dateText(), QString());
    QTest::keyClicks(date, QStringLiteral("29022016"));
    QVERIFY(!date->isMarkedInvalid());
    QCOMPARE(date->date(), QDate(2016, 2, 29));
}

// A wheel step over the focused scale combo must leave its index at 2.
void TestRequisiteDialogs::orgEditorWheelLeavesScale()
{
    ScriptedMessenger m;
    TFormOrg form(*m_dm, m, m_orgId);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QComboBox *box = form.scaleBox();
    box->setFocus();
    // Focus arrives through the window system, so the test waits for it rather than checking once.
    QTRY_VERIFY(box->hasFocus());
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    // A y delta of -120 is one standard wheel notch downward.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentIndex(), 2);
}

// Covers both ways into the territory picker, the field's button and a double click on its line
// edit. Only a chosen row changes OKATO and OKTMO, and it changes them together.
void TestRequisiteDialogs::orgEditorTerritoryPicker()
{
    ScriptedMessenger m(true);
    TFormOrg form(*m_dm, m, m_orgId);
    form.show();
    // "Закрыть" leaves both codes.
    whenModal<TFormOKATOPick>([](TFormOKATOPick *picker) { picker->reject(); });
    QTest::mouseClick(form.okatoField()->button(), Qt::LeftButton);
    QCOMPARE(form.okatoField()->text(), QStringLiteral("70401000000"));
    QCOMPARE(form.oktmoEdit()->text(), QStringLiteral("70701000"));

    QString okato, oktmo;
    whenModal<TFormOKATOPick>([&](TFormOKATOPick *picker) {
        picker->nameSearch()->setText(QStringLiteral("Тульская")); // keyClicks types ASCII only
        QVERIFY(picker->list()->rowCount() > 0);
        // Columns 0 and 1 of the picker's list hold OKATO and OKTMO; the first matching row is
        // taken.
        okato = picker->list()->item(0, 0)->text();
        oktmo = picker->list()->item(0, 1)->text();
        QTest::mouseClick(button(picker, QStringLiteral("Выбрать")), Qt::LeftButton);
    });
    QTest::mouseDClick(form.okatoField()->lineEdit(), Qt::LeftButton);
    QVERIFY(!okato.isEmpty());
    QCOMPARE(form.okatoField()->text(), okato);
    QCOMPARE(form.oktmoEdit()->text(), oktmo);
    // Apply writes both picked codes.
    form.apply();
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->okato, okato);
    QCOMPARE(OrganizationOps::load(*m_dm, m_orgId)->oktmo, oktmo);
}

// Filling from the organization replaces fields only after the question is answered yes. It also
// copies codes that the year editor does not show.
void TestRequisiteDialogs::yearEditorFillFromOrganization()
{
    ScriptedMessenger m;
    TFormOrgYear form(*m_dm, m, m_yearId);
    QVERIFY(form.isLoaded());
    QCOMPARE(form.windowTitle(), QStringLiteral("Данные организации за отчетный период"));
    QCOMPARE(form.fillButton()->text(), QStringLiteral("Заполнить \nпо данным организации"));
    QCOMPARE(form.addressEdit()->text(), QString());

    // Declining leaves every field as it was.
    m.script({false});
    form.fillFromOrganization();
    QCOMPARE(m.texts(), QStringList{QStringLiteral("При заполнении данных на основе инфомации по организации произойдет замена уже "
                                                   "заполненных полей. Продолжить?")});
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Question);
    QCOMPARE(form.addressEdit()->text(), QString());

    m.script({true});
    // The button runs the same fill as fillFromOrganization and takes the true answer queued
    // above.
    QTest::mouseClick(form.fillButton(), Qt::LeftButton);
    QCOMPARE(form.indexEdit()->text(), QStringLiteral("300041"));
    QCOMPARE(form.addressEdit()->text(), QStringLiteral("г. Тула"));
    QCOMPARE(form.directorEdit()->text(), QStringLiteral("Иванов И. И."));
    QCOMPARE(form.okatoField()->text(), QStringLiteral("70401000000"));
    QCOMPARE(form.oktmoEdit()->text(), QStringLiteral("70701000"));
    QCOMPARE(form.requisites().okogu, QStringLiteral("4210007"));
    QCOMPARE(form.requisites().okfs, QStringLiteral("16"));
    // Nothing saved until "Применить"; "Отмена" keeps the year as it was.
    form.reject();
    QCOMPARE(YearOps::load(*m_dm, m_yearId)->address, QString());
}

// The office picker lists 92 offices and refuses to choose while nothing is selected. A chosen
// office is preselected the next time the picker opens and survives a close.
void TestRequisiteDialogs::yearEditorOfficePicker()
{
    ScriptedMessenger m(true);
    TFormOrgYear form(*m_dm, m, m_yearId);
    form.show();
    // Opening with an empty office selects nothing; "Выбрать" refuses and the picker stays.
    whenModal<TFormChooseRpn>([&m](TFormChooseRpn *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("Орган Росприроднадзора"));
        QCOMPARE(picker->list()->count(), 92);
        QVERIFY(picker->list()->selectedItems().isEmpty());
        QTest::mouseClick(button(picker, QStringLiteral("Выбрать")), Qt::LeftButton);
        QVERIFY(picker->isVisible());
        QCOMPARE(m.texts(), QStringList{QStringLiteral("Ни один элемент не выбран.")});
        QCOMPARE(m.entries().first().icon, Messenger::Icon::Error);
        const auto found = picker->list()->findItems(QStringLiteral("УРПН по Тульской области"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        picker->list()->setCurrentItem(found.first());
        QTest::mouseClick(button(picker, QStringLiteral("Выбрать")), Qt::LeftButton);
    });
    QTest::mouseClick(form.rosprirField()->button(), Qt::LeftButton);
    QCOMPARE(form.rosprirField()->text(), QStringLiteral("УРПН по Тульской области"));

    // Reopened, the office is selected; "Закрыть" keeps it.
    whenModal<TFormChooseRpn>([](TFormChooseRpn *picker) {
        QCOMPARE(picker->list()->selectedItems().size(), 1);
        QCOMPARE(picker->list()->selectedItems().first()->text(), QStringLiteral("УРПН по Тульской области"));
        QTest::mouseClick(button(picker, QStringLiteral("Закрыть")), Qt::LeftButton);
    });
    // pickOffice opens the same picker directly, without the field's button.
    form.pickOffice();
    QCOMPARE(form.rosprirField()->text(), QStringLiteral("УРПН по Тульской области"));

    m.clear();
    form.apply();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(YearOps::load(*m_dm, m_yearId)->rosprir, QStringLiteral("УРПН по Тульской области"));
}

// A stored office with a trailing blank matches no list item exactly, so the picker selects
// nothing, and apply keeps the stored text with its blank.
void TestRequisiteDialogs::yearEditorOfficeWithTrailingBlank()
{
    Sql::exec(m_dm->working(), QStringLiteral("update Years set ROSPRIR = ? where \"_ID_YEAR\" = ?"),
              {QStringLiteral("УРПН по Тульской области "), m_yearId});
    ScriptedMessenger m(true);
    TFormOrgYear form(*m_dm, m, m_yearId);
    QCOMPARE(form.rosprirField()->text(), QStringLiteral("УРПН по Тульской области "));
    TFormChooseRpn picker(m, form.rosprirField()->text());
    QVERIFY(picker.list()->selectedItems().isEmpty());
    // Kept as stored when not picked again.
    form.apply();
    QCOMPARE(YearOps::load(*m_dm, m_yearId)->rosprir, QStringLiteral("УРПН по Тульской области "));
}

// Clearing the document date is reported as a missing field. Once the question is answered yes the
// rest is saved, but the stored date is not overwritten by an empty one.
void TestRequisiteDialogs::yearEditorEmptyDateKeepsStored()
{
    Sql::exec(m_dm->working(), QStringLiteral("update Years set DOCUMENTDATE = '2017-01-20' where \"_ID_YEAR\" = ?"), {m_yearId});
    ScriptedMessenger m;
    TFormOrgYear form(*m_dm, m, m_yearId);
    QCOMPARE(form.documentDateEdit()->dateText(), QStringLiteral("20.01.2017"));
    form.documentDateEdit()->clear();
    form.postEdit()->setText(QStringLiteral("Эколог"));
    m.script({true});
    form.apply();
    QVERIFY(m.lastText().contains(QStringLiteral("Поле {Дата заполнения}: не заполнено\n")));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const YearRequisites stored = *YearOps::load(*m_dm, m_yearId);
    QCOMPARE(stored.documentDate, QStringLiteral("20.01.2017"));
    QCOMPARE(stored.compiledFormPost, QStringLiteral("Эколог"));
}

// The searches filter rows on every edit: the code box by substring in column 0, the name box
// case-insensitively in column 2.
void TestRequisiteDialogs::territoryPickerSearch()
{
    TFormOKATOPick picker(*m_dm);
    QCOMPARE(picker.windowTitle(), QStringLiteral("Выбор ОКАТО"));
    const int all = picker.list()->rowCount();
    QVERIFY(all > 100);
    QTest::keyClicks(picker.okatoSearch(), QStringLiteral("45"));
    const int with45 = picker.list()->rowCount();
    QVERIFY(with45 > 0 && with45 < all);
    for (int i = 0; i < with45; ++i)
        QVERIFY(picker.list()->item(i, 0)->text().contains(QStringLiteral("45")));
    // The name field alone decides, whatever the code field holds.
    QTest::keyClicks(picker.nameSearch(), QStringLiteral("'"));
    QCOMPARE(picker.list()->rowCount(), 0);
    picker.nameSearch()->clear();
    // Clearing the name box brings back every row, even though the code box still holds 45.
    QCOMPARE(picker.list()->rowCount(), all);
    picker.nameSearch()->setText(QStringLiteral("москва"));
    QVERIFY(picker.list()->rowCount() > 0);
    for (int i = 0; i < picker.list()->rowCount(); ++i)
        QVERIFY(picker.list()->item(i, 2)->text().contains(QStringLiteral("москва"), Qt::CaseInsensitive));

    // choose takes the current row, so a cell selected in column 2 still yields the code from
    // column 0.
    picker.list()->setCurrentCell(0, 2);
    const QString okato = picker.list()->item(0, 0)->text();
    picker.choose();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.okato(), okato);
}

// With no rows, choose keeps the picker open and sets no code; Escape then rejects it with both
// codes still empty.
void TestRequisiteDialogs::territoryPickerCloseAndEmpty()
{
    TFormOKATOPick picker(*m_dm);
    picker.show();
    QTest::keyClicks(picker.okatoSearch(), QStringLiteral("no such code"));
    QCOMPARE(picker.list()->rowCount(), 0);
    picker.choose(); // nothing to take: stays open
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.okato(), QString());
    QTest::keyClick(&picker, Qt::Key_Escape);
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QCOMPARE(picker.okato(), QString());
    QCOMPARE(picker.oktmo(), QString());
}

QTEST_MAIN(TestRequisiteDialogs)
#include "tst_requisite_dialogs.moc"
