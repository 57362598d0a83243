/*
 * Exercises organization and year operations against a fresh pair of databases per test. init
 * builds a TestFolder, opens the working and service databases through TDM, and clears the
 * ScriptedMessenger, so any question a test has not scripted an answer for gets No. Each test
 * calls OrganizationOps or YearOps and then checks the result in one of two ways: by reading rows
 * back through Sql, or by the texts, statuses, titles and icons the messenger recorded. fillYear
 * seeds dependent rows so that removal tests can count what went and what stayed. cleanup drops
 * the TDM before the folder that holds its files.
 */
#include "OrganizationOps.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QTest>

namespace {

// Runs the query on the working database and reads Sql::scalar's result as an int; every caller
// passes a select count(*) query.
int count(TDM &dm, const QString &sql, const QVariantList &values = {})
{
    return Sql::scalar(dm.working(), sql, values).toInt();
}

// An organization with waste rows, objects of negative impact and its own waste list under each year.
void fillYear(TDM &dm, int orgId, int yearId)
{
    // The database handle is fetched once and shared by all nine inserts.
    const QSqlDatabase db = dm.working();
    // Three passes give three rows per table for the given organization and year, which is the
    // figure the removal tests expect for an untouched organization.
    for (int i = 0; i < 3; ++i) {
        Sql::exec(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, NAME) values (?, ?, 'w')"), {orgId, yearId});
        Sql::exec(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, NAME) values (?, ?, 1, 'w')"),
                  {orgId, yearId});
        // OBJECTSNV rows carry only the year id, so they belong to an organization only through
        // that year.
        Sql::exec(db, QStringLiteral("insert into OBJECTSNV (ID_YEAR, QUARTER, NAME) values (?, 1, 'nv')"), {yearId});
    }
}

} // namespace

// Each slot runs between init and cleanup, so every test starts from empty tables in a new folder
// and a messenger with no entries.
class TestOrganizations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addKeepsTheTypedName_data();
    void addKeepsTheTypedName();
    void addWithEmptyNameDoesNothing();
    void addSelectsTheLastOfEqualNames();
    void removeTakesDependentsButNotOwnList();
    void removeCancelledChangesNothing();

    void addYearChecksRange_data();
    void addYearChecksRange();
    void addYearRefusesDuplicatePerOrganization();
    void addYearCopiesRequisites();
    void addYearStoresEmptyTextForUnsetRequisites();
    void firstObjectAddress_data();
    void firstObjectAddress();
    void removeYearAndEdges();

    void saveOrganizationRules();
    void saveYearKeepsDateWhenInvalid();

private:
    // Owns the temporary directory holding the database files; it must outlive m_dm.
    std::unique_ptr<TestFolder> m_folder;
    // Rebuilt in every init on the new folder's path, with both databases opened.
    std::unique_ptr<TDM> m_dm;
    // Collects the texts and statuses the operations emit and answers their questions, with
    // scripted answers where a test sets them and the default from init otherwise.
    ScriptedMessenger m_messenger;
};

void TestOrganizations::init()
{
    // A new folder per test keeps rows from one test out of the next.
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_dm->openService();
    m_messenger.clear();
    // The default No means a confirmation a test did not plan for shows up as a declined operation
    // rather than a silent Yes.
    m_messenger.setDefaultAnswer(false);
}

void TestOrganizations::cleanup()
{
    // The databases are released before the folder that holds their files is removed.
    m_dm.reset();
    m_folder.reset();
}

// Names with quotes, an SQL fragment and surrounding blanks must come back from load exactly as
// passed to add, with the blanks of the last row untrimmed.
void TestOrganizations::addKeepsTheTypedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << QStringLiteral("ООО 'Ромашка'");
    QTest::newRow("quotes") << QStringLiteral("АО \"Завод\" «Север»");
    QTest::newRow("sql") << QStringLiteral("x'); delete from Organizations; --");
    QTest::newRow("semicolon and blanks") << QStringLiteral("  ИП Иванов; филиал  ");
}

void TestOrganizations::addKeepsTheTypedName()
{
    QFETCH(QString, name);
    const int id = OrganizationOps::add(*m_dm, m_messenger, name);
    QVERIFY(id > 0);
    QCOMPARE(OrganizationOps::load(*m_dm, id)->name, name);
    // Still one organization, so the delete statement inside the "sql" row never ran.
    QCOMPARE(OrganizationOps::list(*m_dm).size(), 1);
    // A successful add reports exactly one status line.
    QCOMPARE(m_messenger.statuses(), QStringList{QStringLiteral("Организация добавлена")});
}

void TestOrganizations::addWithEmptyNameDoesNothing()
{
    // A null name returns 0 with no message at all, unlike the blank names below, which produce
    // the empty-field text.
    QCOMPARE(OrganizationOps::add(*m_dm, m_messenger, QString()), 0);
    QVERIFY(OrganizationOps::list(*m_dm).isEmpty());
    QVERIFY(m_messenger.entries().isEmpty());
    // Blanks are refused as the editor refuses them.
    for (const QString &blank : {QStringLiteral("   "), QStringLiteral("\t \u00A0")}) {
        // The second blank holds a tab and a no-break space (U+00A0), so both count as blank; each
        // attempt returns 0 and leaves the list empty.
        QCOMPARE(OrganizationOps::add(*m_dm, m_messenger, blank), 0);
        QCOMPARE(m_messenger.lastText(), QStringLiteral("Поле {Наименование организации} не может быть пустым."));
    }
    QVERIFY(OrganizationOps::list(*m_dm).isEmpty());
}

// Two organizations may share a name, and the later add returns the higher id.
void TestOrganizations::addSelectsTheLastOfEqualNames()
{
    const int first = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Двойник"));
    const int second = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Двойник"));
    QVERIFY(second > first);
}

// Removing an organization must clear its 2TP, 2TP_QUARTERS, OBJECTSNV, OBJECTS and Years rows
// across both of its years, keep its own GARBAGE row, and leave the other organization whole.
void TestOrganizations::removeTakesDependentsButNotOwnList()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Удаляемая"));
    const int other = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Другая"));
    // Passing true makes each year add also create one OBJECTS row; the OBJECTS counts below
    // depend on that.
    const int y1 = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), true);
    const int y2 = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2017"), true);
    const int yOther = *YearOps::add(*m_dm, m_messenger, other, QStringLiteral("2016"), true);
    fillYear(*m_dm, org, y1);
    fillYear(*m_dm, org, y2);
    fillYear(*m_dm, other, yOther);
    // A row of the organization's own waste list, which removal is expected to keep (count 1
    // afterwards).
    Sql::exec(m_dm->working(), QStringLiteral("insert into GARBAGE (ID_ORG, FKKO, NAME) values (?, '1', 'own')"), {org});

    // One Yes for the single confirmation that remove asks.
    m_messenger.script({true});
    QVERIFY(OrganizationOps::remove(*m_dm, m_messenger, org));
    // texts holds only the question, so removal shows no other message box.
    QCOMPARE(m_messenger.texts(), QStringList{QStringLiteral("Вы действительно хотите удалить выбранную организацию?")});
    QCOMPARE(m_messenger.statuses().last(), QStringLiteral("Организация удалена"));

    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from \"2TP\" where ID_ORG = ?"), {org}), 0);
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_ORG = ?"), {org}), 0);
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from OBJECTSNV where ID_YEAR in (?, ?)"), {y1, y2}), 0);
    // The OBJECTS rows checked here come from YearOps::add with true, not from fillYear.
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from OBJECTS where ID_YEAR in (?, ?)"), {y1, y2}), 0);
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from Years where ID_ORG = ?"), {org}), 0);
    QVERIFY(!OrganizationOps::exists(*m_dm, org));
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from GARBAGE where ID_ORG = ?"), {org}), 1);
    // The other organization keeps everything.
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from \"2TP\" where ID_ORG = ?"), {other}), 3);
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from OBJECTSNV where ID_YEAR = ?"), {yOther}), 3);
    // Exactly one OBJECTS row remains for yOther: the one its year add created.
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ?"), {yOther}), 1);
}

// Answering No returns false and leaves the organization and every row fillYear made.
void TestOrganizations::removeCancelledChangesNothing()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Остается"));
    const int year = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), false);
    fillYear(*m_dm, org, year);
    m_messenger.script({false});
    QVERIFY(!OrganizationOps::remove(*m_dm, m_messenger, org));
    QVERIFY(OrganizationOps::exists(*m_dm, org));
    // The count has no filter, so all three 2TP rows of the only organization remain.
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from \"2TP\"")), 3);
}

// 2005 and 2050 are accepted and their neighbours 2004 and 2051 refused; a letter in place of a
// digit, an empty string and an SQL fragment are refused too.
void TestOrganizations::addYearChecksRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("2004") << QStringLiteral("2004") << false;
    QTest::newRow("2005") << QStringLiteral("2005") << true;
    QTest::newRow("2050") << QStringLiteral("2050") << true;
    QTest::newRow("2051") << QStringLiteral("2051") << false;
    QTest::newRow("letter") << QStringLiteral("20l6") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("sql") << QStringLiteral("2016); delete from Years; --") << false;
}

void TestOrganizations::addYearChecksRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    // Drops the status from adding the organization, so only the year add's messages are compared.
    m_messenger.clear();
    const std::optional<int> year = YearOps::add(*m_dm, m_messenger, org, typed, true);
    QCOMPARE(year.has_value(), accepted);
    if (accepted) {
        QCOMPARE(m_messenger.statuses(), QStringList{QStringLiteral("Год добавлен")});
        QCOMPARE(YearOps::list(*m_dm, org).size(), 1);
    } else {
        // Every refused input, out of range or not a number at all, yields this one message,
        // titled as a message and shown with the error icon.
        QCOMPARE(m_messenger.texts(), QStringList{QStringLiteral("Указанный год выходит за границы допустимого диапазона [2005-2050]")});
        QCOMPARE(m_messenger.entries().first().title, QStringLiteral("Сообщение"));
        QCOMPARE(m_messenger.entries().first().icon, Messenger::Icon::Error);
        QVERIFY(YearOps::list(*m_dm, org).isEmpty());
    }
}

// A year may appear only once per organization, but the same year under another organization is
// allowed.
void TestOrganizations::addYearRefusesDuplicatePerOrganization()
{
    const int a = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("A"));
    const int b = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("B"));
    QVERIFY(YearOps::add(*m_dm, m_messenger, a, QStringLiteral("2016"), true));
    m_messenger.clear();
    // The duplicate returns an empty optional and shows its own text, distinct from the range
    // message.
    QVERIFY(!YearOps::add(*m_dm, m_messenger, a, QStringLiteral("2016"), true));
    QCOMPARE(m_messenger.texts(), QStringList{QStringLiteral("Указанный год уже есть в списках для данной организации")});
    QVERIFY(YearOps::add(*m_dm, m_messenger, b, QStringLiteral("2016"), true));
    // Two OBJECTS rows, one per accepted add with true; the refused duplicate created none.
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from OBJECTS")), 2);
}

// Saves full requisites, then adds one year that copies them and one that does not; the copied
// year matches field by field, the other stays empty, and the copying add creates a single OBJECTS
// row.
void TestOrganizations::addYearCopiesRequisites()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    OrgRequisites r = *OrganizationOps::load(*m_dm, org);
    r.sname = QStringLiteral("Краткое 'имя'");
    r.inn = QStringLiteral("7707083893");
    r.kpp = QStringLiteral("773601001");
    r.index = QStringLiteral("101000");
    r.address = QStringLiteral("Москва");
    r.street = QStringLiteral("ул. Вавилова, 19");
    r.phone = QStringLiteral("+7 495 500-55-50");
    r.director = QStringLiteral("Иванов И. И.");
    r.okpo = QStringLiteral("00032537");
    r.okved = QStringLiteral("64.19");
    r.okonh = QStringLiteral("96130");
    r.okato = QStringLiteral("45293554000");
    r.oktmo = QStringLiteral("45397000");
    r.okogu = QStringLiteral("1500010");
    r.okopf = QStringLiteral("12247");
    r.okfs = QStringLiteral("41");
    // Saved while the default answer is No shows these values raised no question that could have
    // declined the save.
    QCOMPARE(OrganizationOps::save(*m_dm, m_messenger, r), OrganizationOps::SaveOutcome::Saved);

    const int copied = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), true);
    // false leaves the year's requisites empty, as checked below.
    const int blank = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2017"), false);
    const YearRequisites y = *YearOps::load(*m_dm, copied);
    QCOMPARE(y.okpo, r.okpo);
    QCOMPARE(y.okved, r.okved);
    QCOMPARE(y.okonh, r.okonh);
    QCOMPARE(y.okato, r.okato);
    QCOMPARE(y.okogu, r.okogu);
    QCOMPARE(y.okopf, r.okopf);
    QCOMPARE(y.okfs, r.okfs);
    QCOMPARE(y.oktmo, r.oktmo);
    QCOMPARE(y.director, r.director);
    QCOMPARE(y.address, r.address);
    QCOMPARE(y.phone, r.phone);
    QCOMPARE(y.index, r.index);
    QCOMPARE(y.street, r.street);
    // compiledFormName is not copied from the organization and starts empty.
    QVERIFY(y.compiledFormName.isEmpty());
    const YearRequisites e = *YearOps::load(*m_dm, blank);
    QVERIFY(e.okpo.isEmpty() && e.index.isEmpty() && e.address.isEmpty() && e.oktmo.isEmpty());

    QSqlQuery object = Sql::exec(m_dm->working(), QStringLiteral("select NAME, ADDRESS, OKATO, OKTMO, IDP from OBJECTS where ID_YEAR = ?"),
                                 {copied});
    QVERIFY(object.next());
    // The object's name is the short name, with its quotes kept.
    QCOMPARE(object.value(0).toString(), QStringLiteral("Краткое 'имя'"));
    // The address joins index, address and street with ", "; firstObjectAddress covers partial
    // cases.
    QCOMPARE(object.value(1).toString(), QStringLiteral("101000, Москва, ул. Вавилова, 19"));
    QCOMPARE(object.value(2).toString(), r.okato);
    QCOMPARE(object.value(3).toString(), r.oktmo);
    // IDP is left NULL for the object created with the year.
    QVERIFY(object.value(4).isNull());
    QVERIFY(!object.next());
}

void TestOrganizations::addYearStoresEmptyTextForUnsetRequisites()
{
    // An organization whose requisites were never edited: its columns are NULL.
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    const int year = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), true);
    const QSqlDatabase db = m_dm->working();
    // Unset text requisites are stored as empty strings in the year row, while ADDJ_INDEX stays
    // NULL rather than empty.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from Years where \"_ID_YEAR\" = ? and OKPO = '' and OKVED = '' "
                                            "and OKONH = '' and OKATO = '' and OKOGU = '' and OKOPF = '' and OKFS = '' "
                                            "and DIRECTOR = '' and ADDRESS = '' and PHONENUMBER = '' and OKTMO = '' "
                                            "and ADDJ_STREET = '' and ADDJ_INDEX is null"),
                         {year})
                 .toInt(),
             1);
    // The object row likewise holds empty strings, not NULL, for its name, address and codes.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from OBJECTS where ID_YEAR = ? and NAME = '' and ADDRESS = '' "
                                            "and OKATO = '' and OKTMO = ''"),
                         {year})
                 .toInt(),
             1);
}

// Each row sets the three address parts of the organization and names the ADDRESS expected in the
// OBJECTS row of a year added with copying.
void TestOrganizations::firstObjectAddress_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << QStringLiteral("300000") << QStringLiteral("Тула") << QStringLiteral("ул. Ленина, 1")
                         << QStringLiteral("300000, Тула, ул. Ленина, 1");
    // With only the index set, the separator after it stays: "300000, ".
    QTest::newRow("index only") << QStringLiteral("300000") << QString() << QString() << QStringLiteral("300000, ");
    // With every part empty the address is empty, not bare separators.
    QTest::newRow("nothing") << QString() << QString() << QString() << QString();
    // Parts of 255 and 128 letters are joined whole: 8 + 255 + 2 + 128 gives a 393-character
    // address.
    QTest::newRow("long parts") << QStringLiteral("300000") << QString(255, QChar(0x0410)) << QString(128, QChar(0x0411))
                                << QStringLiteral("300000, ") + QString(255, QChar(0x0410)) + QStringLiteral(", ")
                                       + QString(128, QChar(0x0411));
}

void TestOrganizations::firstObjectAddress()
{
    QFETCH(QString, index);
    QFETCH(QString, address);
    QFETCH(QString, street);
    QFETCH(QString, expected);
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    // Yes in case the empty parts make save ask whether to store anyway.
    m_messenger.script({true});
    OrgRequisites r = *OrganizationOps::load(*m_dm, org);
    r.index = index;
    r.address = address;
    r.street = street;
    // The outcome is not checked; only the address built from what was stored matters.
    OrganizationOps::save(*m_dm, m_messenger, r);
    const int year = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2020"), true);
    QCOMPARE(Sql::scalar(m_dm->working(), QStringLiteral("select ADDRESS from OBJECTS where ID_YEAR = ?"), {year}).toString(),
             expected);
}

void TestOrganizations::removeYearAndEdges()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    // With no years, latest returns -1.
    QCOMPARE(YearOps::latest(*m_dm, org), -1);
    // Years are added as 2017, 2015, 2016, so latest and earliest must go by year value, not by
    // order of insertion.
    const int y2017 = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2017"), false);
    const int y2015 = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2015"), false);
    const int y2016 = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), false);
    QCOMPARE(YearOps::latest(*m_dm, org), y2017);
    QCOMPARE(YearOps::earliest(*m_dm, org), y2015);
    fillYear(*m_dm, org, y2015);
    fillYear(*m_dm, org, y2016);

    m_messenger.clear();
    // With no scripted answer the default No declines, returning false after asking the question
    // once.
    QVERIFY(!YearOps::remove(*m_dm, m_messenger, y2015));
    QCOMPARE(m_messenger.texts(), QStringList{QStringLiteral("Удалить данные выбранного года?")});
    m_messenger.script({true});
    QVERIFY(YearOps::remove(*m_dm, m_messenger, y2015));
    QCOMPARE(m_messenger.statuses().last(), QStringLiteral("Год удален"));
    QCOMPARE(YearOps::earliest(*m_dm, org), y2016);
    // Every dependent table is empty for the removed year, while the kept year's three 2TP rows
    // are untouched.
    for (const char *table : {"\"2TP\"", "\"2TP_QUARTERS\"", "OBJECTSNV", "OBJECTS"})
        QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from %1 where ID_YEAR = ?").arg(QLatin1String(table)), {y2015}), 0);
    QCOMPARE(count(*m_dm, QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ?"), {y2016}), 3);
    // organizationOf gives 0 for a year id that no longer exists.
    QCOMPARE(YearOps::organizationOf(*m_dm, y2015), 0);
}

// Covers the three outcomes of organization save: Saved for valid data, Refused for a blank name,
// and a warning question listing every problem that gives Declined on No and Saved on Yes.
void TestOrganizations::saveOrganizationRules()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    OrgRequisites r = *OrganizationOps::load(*m_dm, org);
    r.regDate = QStringLiteral("15.03.2010");
    r.sname = QStringLiteral("S");
    r.inn = QStringLiteral("500100732259"); // 12 digits: an individual, so the KPP must be empty
    r.index = QStringLiteral("101000");
    r.address = QStringLiteral("A");
    r.street = QStringLiteral("B");
    // With a 12-digit INN and an empty KPP, every field passes, so save raises no text and only
    // reports a status.
    QCOMPARE(OrganizationOps::save(*m_dm, m_messenger, r), OrganizationOps::SaveOutcome::Saved);
    QVERIFY(m_messenger.texts().isEmpty());
    QCOMPARE(m_messenger.statuses().last(), QStringLiteral("Данные организации изменены"));

    // A name of blanks only is refused outright.
    OrgRequisites blankName = r;
    blankName.name = QStringLiteral("   ");
    // Refused follows the empty-name message, and the stored name is still the one from add.
    QCOMPARE(OrganizationOps::save(*m_dm, m_messenger, blankName), OrganizationOps::SaveOutcome::Refused);
    QCOMPARE(m_messenger.lastText(), QStringLiteral("Поле {Наименование организации} не может быть пустым."));
    QCOMPARE(OrganizationOps::load(*m_dm, org)->name, QStringLiteral("Org"));

    // Problems are listed; No keeps everything, Yes saves as typed.
    OrgRequisites bad = r;
    // Each changed field breaks one rule, and the question lists them in the order INN, KPP,
    // index, address, street, registration date.
    bad.inn = QStringLiteral("7707083890");
    bad.kpp.clear();
    // An index of blanks counts as not filled.
    bad.index = QStringLiteral("  ");
    bad.address.clear();
    bad.street.clear();
    bad.regDate = QStringLiteral("31.02.2016");
    // director is valid and serves to tell whether a declined save wrote anything.
    bad.director = QStringLiteral("Новый");
    m_messenger.clear();
    m_messenger.script({false});
    QCOMPARE(OrganizationOps::save(*m_dm, m_messenger, bad), OrganizationOps::SaveOutcome::Declined);
    QCOMPARE(m_messenger.lastText(),
             QStringLiteral("Обнаружены следующие ошибки:\nПоле {ИНН организации}: некорректное значение\n"
                            "Поле {КПП организации}: некорректное значение\nПоле {Индекс}: не заполнено\n"
                            "Поле {Адрес}: не заполнено\nПоле {Улица}: не заполнено\n"
                            "Поле {Дата регистрации}: некорректное значение\n\nСохранить изменения?"));
    // The list of problems is shown with the warning icon.
    QCOMPARE(m_messenger.entries().last().icon, Messenger::Icon::Warning);
    // Director is still empty, so the declined save stored nothing.
    QVERIFY(OrganizationOps::load(*m_dm, org)->director.isEmpty());
    m_messenger.script({true});
    QCOMPARE(OrganizationOps::save(*m_dm, m_messenger, bad), OrganizationOps::SaveOutcome::Saved);
    const OrgRequisites saved = *OrganizationOps::load(*m_dm, org);
    QCOMPARE(saved.director, QStringLiteral("Новый"));
    // The blank index is stored as NULL and loads back empty.
    QVERIFY(saved.index.isEmpty());
    QVERIFY(Sql::scalar(m_dm->working(), QStringLiteral("select ADDJ_INDEX from Organizations where \"_ID_ORG\" = ?"), {org}).isNull());
    QCOMPARE(saved.regDate, QStringLiteral("15.03.2010")); // "31.02.2016" is no date: the stored one stays
}

// Year save lists unfilled fields in its question, and an empty document date does not overwrite
// the stored one while the other edits are saved.
void TestOrganizations::saveYearKeepsDateWhenInvalid()
{
    const int org = OrganizationOps::add(*m_dm, m_messenger, QStringLiteral("Org"));
    const int year = *YearOps::add(*m_dm, m_messenger, org, QStringLiteral("2016"), false);
    YearRequisites y = *YearOps::load(*m_dm, year);
    y.documentDate = QStringLiteral("20.01.2017");
    y.rosprir = QStringLiteral("УРПН по Тульской области");
    m_messenger.script({true});
    QCOMPARE(YearOps::save(*m_dm, m_messenger, y), YearOps::SaveOutcome::Saved);
    // A fresh year has no index, so the question lists it; the valid date is not listed.
    QVERIFY(m_messenger.lastText().contains(QStringLiteral("Поле {Индекс}: не заполнено")));
    QVERIFY(!m_messenger.lastText().contains(QStringLiteral("Дата заполнения")));

    // Clearing the date puts it among the unfilled fields, yet after Yes the stored date remains
    // and the other fields are saved.
    y.documentDate.clear();
    y.compiledFormName = QStringLiteral("Петров");
    m_messenger.script({true});
    QCOMPARE(YearOps::save(*m_dm, m_messenger, y), YearOps::SaveOutcome::Saved);
    QVERIFY(m_messenger.lastText().contains(QStringLiteral("Поле {Дата заполнения}: не заполнено")));
    const YearRequisites saved = *YearOps::load(*m_dm, year);
    QCOMPARE(saved.documentDate, QStringLiteral("20.01.2017"));
    QCOMPARE(saved.compiledFormName, QStringLiteral("Петров"));
    QCOMPARE(saved.rosprir, QStringLiteral("УРПН по Тульской области"));
}

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestOrganizations)
#include "tst_organizations.moc"
