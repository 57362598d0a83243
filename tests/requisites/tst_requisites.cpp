/*
 * Exercises the requisites layer with QtTest: tax number and date checks, the fixed table of
 * supervising offices, saving organization and year requisites through OrganizationOps and
 * YearOps, and territory search in the classifier. The pure checks call free functions and
 * SupervisingOffices directly. Each saving or search test builds its own program folder through
 * makeDb, which opens the working and service databases and adds one organization with its year
 * 2016. Saves talk to the user through a ScriptedMessenger, whose preset answers decide between
 * Saved and Declined, and whose recorded texts, titles, icons and statuses the tests compare.
 * Stored values are read back both through the load functions and with raw SQL.
 */
#include "ClassifierSearch.h"
#include "OrganizationOps.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "SupervisingOffices.h"
#include "TDM.h"
#include "TaxIds.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QTest>

// Each private slot is one test case; a slot ending in _data feeds rows to the slot of the same
// name without that suffix, and QtTest runs that slot once per row.
class TestRequisites : public QObject
{
    Q_OBJECT

private slots:
    void taxIds_data();
    void taxIds();
    void requisiteDate_data();
    void requisiteDate();

    void officeTable();
    void officeFullNames();
    void officeLookup_data();
    void officeLookup();
    void officesSortedForPicker();

    void orgSaveRefusesBlankName();
    void orgSaveAsksAboutProblems();
    void orgSaveStoresAsTyped();
    void orgSaveKeepsDateOnInvalidText();
    void orgSaveIndexRules_data();
    void orgSaveIndexRules();
    void yearProblemsInOrder();
    void yearSaveKeepsDateAndStoresOffice();

    void territorySearch();
    void territorySearchTakesAnyText();

private:
    // The folder is declared before dm, so it is built first and destroyed last, after the data
    // manager that works inside it.
    struct Db
    {
        TestFolder folder;
        std::unique_ptr<TDM> dm;
        // Ids of the rows makeDb adds; they stay zero until then.
        int orgId = 0, yearId = 0;
    };
    // A program folder with one organization and its year 2016.
    std::unique_ptr<Db> makeDb();
};

// Each call gives a separate database, so a test that saves cannot see another test's changes. A
// folder that cannot be made stops the whole run through qFatal rather than failing one case. Both
// databases are opened before the organization is added, and the year is added under the
// organization id just returned.
std::unique_ptr<TestRequisites::Db> TestRequisites::makeDb()
{
    auto db = std::make_unique<Db>();
    if (!db->folder.isValid())
        qFatal("test folder");
    db->dm = std::make_unique<TDM>(db->folder.path());
    db->dm->openWorking();
    db->dm->openService();
    ScriptedMessenger m;
    db->orgId = OrganizationOps::add(*db->dm, m, QStringLiteral("ООО \"Ромашка\""));
    db->yearId = *YearOps::add(*db->dm, m, db->orgId, QStringLiteral("2016"), true);
    return db;
}

void TestRequisites::taxIds_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<bool>("innValid");
    QTest::addColumn<bool>("kppValid");

    // Each row pairs an INN with a KPP and the verdict expected for each. The rows show that the
    // KPP rule follows the INN's length alone: length 10 wants a KPP of exactly nine characters,
    // length 12 wants an empty KPP, and any other length fails. Whether the INN's own digits are
    // valid does not matter to it.
    QTest::newRow("10 digits, right check digit") << "7707083893" << "773601001" << true << true;
    // The row name says it: when the weighted sum leaves 10, the check digit must be 0, so this
    // INN is valid.
    QTest::newRow("10 digits, check sum 10 gives 0") << "1000000010" << "123456789" << true << true;
    QTest::newRow("10 digits, wrong check digit") << "7707083894" << "773601001" << false << true;
    QTest::newRow("zeros") << "0000000000" << "000000000" << true << true;
    QTest::newRow("10 digits, empty KPP") << "7707083893" << "" << true << false;
    QTest::newRow("10 digits, KPP of 8") << "7707083893" << "77360100" << true << false;
    QTest::newRow("10 digits, KPP of 10") << "7707083893" << "7736010011" << true << false;
    // Only the length of the KPP is checked: nine characters with a blank and a letter still pass.
    QTest::newRow("KPP characters not examined") << "7707083893" << "77 36A1 0" << true << true;
    QTest::newRow("12 digits, right") << "500100732259" << "" << true << true;
    QTest::newRow("12 digits, check sum 10 gives 0") << "100000001102" << "" << true << true;
    QTest::newRow("12 digits, KPP given") << "500100732259" << "773601001" << true << false;
    QTest::newRow("12 digits, wrong 11th") << "500100732269" << "" << false << true;
    QTest::newRow("12 digits, wrong 12th") << "500100732258" << "" << false << true;
    QTest::newRow("empty") << "" << "" << false << false;
    QTest::newRow("11 digits") << "77070838931" << "" << false << false;
    QTest::newRow("13 digits") << "5001007322591" << "" << false << false;
    QTest::newRow("9 digits") << "770708389" << "773601001" << false << false;
    QTest::newRow("letter among ten") << "77070A3893" << "773601001" << false << true;
    QTest::newRow("letter among twelve") << "50010073225O" << "" << false << true;
    QTest::newRow("blank inside ten") << "7707 83893" << "773601001" << false << true;
    // Without trimming, this INN is 12 characters long, so its nine-character KPP fails under the
    // twelve-digit rule.
    QTest::newRow("blanks around, not trimmed") << " 7707083893 " << "773601001" << false << false;
    // Only ASCII digits count; Unicode digits of other scripts make the INN invalid, though the
    // KPP still passes because the length is ten.
    QTest::newRow("full-width digits") << QString::fromUtf8("７７０７０８３８９３") << "773601001" << false << true;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٧٧٠٧٠٨٣٨٩٣") << "773601001" << false << true;
}

void TestRequisites::taxIds()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(bool, innValid);
    QFETCH(bool, kppValid);
    QCOMPARE(isInnValid(inn), innValid);
    // isKppValid takes the INN because the KPP rule depends on the INN's length.
    QCOMPARE(isKppValid(kpp, inn), kppValid);
}

void TestRequisites::requisiteDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Text is in dd.MM.yyyy form; a date before 2000, a date that does not exist on the calendar,
    // or text that is not complete gives a null QDate.
    QTest::newRow("ordinary") << "15.03.2016" << QDate(2016, 3, 15);
    QTest::newRow("first allowed") << "01.01.2000" << QDate(2000, 1, 1);
    QTest::newRow("before 2000") << "31.12.1999" << QDate();
    QTest::newRow("31 February") << "31.02.2016" << QDate();
    QTest::newRow("29 February leap") << "29.02.2016" << QDate(2016, 2, 29);
    QTest::newRow("29 February not leap") << "29.02.2015" << QDate();
    // Separators with no digits, as an empty masked field leaves them, give no date.
    QTest::newRow("mask only") << ".." << QDate();
    QTest::newRow("half typed") << "12.0" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "ab.cd.efgh" << QDate();
}

void TestRequisites::requisiteDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(parseRequisiteDate(text), date);
}

void TestRequisites::officeTable()
{
    const QList<SupervisingOffice> &offices = SupervisingOffices::all();
    // The table holds exactly 92 offices in a fixed order, and the tests below index into it by
    // position.
    QCOMPARE(offices.size(), 92);
    // Codes in the table's fixed order; "-" marks an office that no longer exists.
    const QStringList codes = QStringLiteral(
        "1 8 5 2 4 7 6 3 701 801 201 301 101 102 103 302 202 104 - 803 708 105 704 404 204 106 804 405 705 502 107 303 "
        "703 601 108 - 109 805 206 207 208 - 706 503 117 504 505 802 209 - - 501 702 402 403 304 205 203 512 513 806 406 "
        "508 709 710 - 111 506 507 807 - 112 401 - 113 114 707 115 602 509 510 - - 603 604 407 511 808 - 605 116 0")
                                  .split(QLatin1Char(' '));
    // Guards the code list itself, so the loop below cannot run past it.
    QCOMPARE(codes.size(), 92);
    for (int i = 0; i < 92; ++i)
        QCOMPARE(offices[i].code, codes[i] == QLatin1String("-") ? QString() : codes[i]);
    QCOMPARE(offices[0].shortName, QStringLiteral("ДРПН по Центральному федеральному округу"));
    QCOMPARE(offices[18].shortName, QStringLiteral("УРПН по г. Санкт-Петербургу"));
    QCOMPARE(offices[31].shortName, QStringLiteral("УРПН по Краснодарскому краю и республике Адыгея"));
    QCOMPARE(offices[73].shortName, QStringLiteral("УРПН по Таймырскому (Долгано-Ненецкому) автономному округу"));
    QCOMPARE(offices[91].shortName, QStringLiteral("ФС по надзору в сфере природопользования"));
    // All short names are distinct, so a lookup by short name can match only one office.
    QSet<QString> names;
    for (const SupervisingOffice &o : offices)
        names.insert(o.shortName);
    QCOMPARE(names.size(), 92);
}

void TestRequisites::officeFullNames()
{
    const QList<SupervisingOffice> &offices = SupervisingOffices::all();
    // Keys are 1-based office numbers, matching offices[no - 1] below; these full names do not
    // follow the usual pattern.
    const QMap<int, QString> exceptions{
        {34, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по Курганской области")},
        {40, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по Ненецкому автономному округу")},
        {47, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по Пермской области")},
        {71, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по Свердловской области")},
        {79, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по Тюменской области")},
        {84, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по "
                            "Ханты-Мансийскому автономному округу - Югре")},
        {85, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по Челябинской области")},
        {90, QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования (Росприроднадзора) по "
                            "Ямало-Ненецкому автономному округу")},
        {92, QStringLiteral("Федеральная служба по надзору в сфере природопользования")},
    };
    for (int no = 1; no <= 92; ++no) {
        const SupervisingOffice &o = offices[no - 1];
        QString expected = exceptions.value(no);
        if (expected.isEmpty()) {
            // Both prefixes are eight characters long, so mid(8) keeps only the place. For
            // example, "УРПН по Тульской области" gives "Тульской области", which is then appended
            // to the Управление form.
            const QString tail = o.shortName.mid(8);
            expected = o.shortName.startsWith(QStringLiteral("ДРПН по "))
                           ? QStringLiteral("Департамент Федеральной службы по надзору в сфере природопользования по ") + tail
                           : QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по ") + tail;
            // Checked after the expected name is built, so an office with any other prefix fails
            // here and its short name is printed.
            QVERIFY2(o.shortName.startsWith(QStringLiteral("ДРПН по ")) || o.shortName.startsWith(QStringLiteral("УРПН по ")),
                     qPrintable(o.shortName));
        }
        QCOMPARE(o.fullName, expected);
    }
}

void TestRequisites::officeLookup_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fullName");
    // Lookup needs an exact short name: no trimming and no case folding. A found office may still
    // have an empty code, and exception offices return their own full names.
    QTest::newRow("Тула") << "УРПН по Тульской области" << true << "115"
                          << "Управление Федеральной службы по надзору в сфере природопользования по Тульской области";
    QTest::newRow("Ростов, no code") << "УРПН по Ростовской области" << true << ""
                                     << "Управление Федеральной службы по надзору в сфере природопользования по Ростовской области";
    QTest::newRow("federal service") << "ФС по надзору в сфере природопользования" << true << "0"
                                     << "Федеральная служба по надзору в сфере природопользования";
    QTest::newRow("Курган, exception") << "УРПН по Курганской области" << true << "601"
                                       << "Управление Федеральной службы по надзору в сфере природопользования "
                                          "(Росприроднадзора) по Курганской области";
    QTest::newRow("trailing blank") << "УРПН по Тульской области " << false << "" << "";
    QTest::newRow("other case") << "урпн по тульской области" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void TestRequisites::officeLookup()
{
    QFETCH(QString, shortName);
    QFETCH(bool, found);
    QFETCH(QString, code);
    QFETCH(QString, fullName);
    const std::optional<SupervisingOffice> office = SupervisingOffices::find(shortName);
    // code and fullName are compared only when an office is found.
    QCOMPARE(office.has_value(), found);
    if (found) {
        QCOMPARE(office->code, code);
        QCOMPARE(office->fullName, fullName);
    }
}

void TestRequisites::officesSortedForPicker()
{
    const QStringList sorted = SupervisingOffices::sortedShortNames();
    // The picker list has the same 92 short names, sorted; the federal service comes last.
    QCOMPARE(sorted.size(), 92);
    QCOMPARE(sorted.first(), QStringLiteral("ДРПН по Дальневосточному федеральному округу"));
    QCOMPARE(sorted.last(), QStringLiteral("ФС по надзору в сфере природопользования"));
    // Letter case does not decide the order: "г. Санкт-Петербургу" sits among the Г's.
    QVERIFY(sorted.indexOf(QStringLiteral("УРПН по Волгоградской области")) < sorted.indexOf(QStringLiteral("УРПН по г. Санкт-Петербургу")));
    QVERIFY(sorted.indexOf(QStringLiteral("УРПН по г. Санкт-Петербургу")) < sorted.indexOf(QStringLiteral("УРПН по Еврейской автономной области")));
}

void TestRequisites::orgSaveRefusesBlankName()
{
    auto db = makeDb();
    OrgRequisites r = *OrganizationOps::load(*db->dm, db->orgId);
    // A name of blanks only counts as empty, so the name is trimmed before the check.
    r.name = QStringLiteral("   ");
    r.sname = QStringLiteral("Новое");
    // The messenger would answer Yes, yet the save is Refused: a blank name is an error message,
    // not a question.
    ScriptedMessenger m(true);
    QCOMPARE(OrganizationOps::save(*db->dm, m, r), OrganizationOps::SaveOutcome::Refused);
    QCOMPARE(m.texts(), QStringList{QStringLiteral("Поле {Наименование организации} не может быть пустым.")});
    QCOMPARE(m.entries().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Error);
    // Nothing is written on refusal: the short name set alongside never reaches the store.
    QCOMPARE(OrganizationOps::load(*db->dm, db->orgId)->sname, QString());
}

void TestRequisites::orgSaveAsksAboutProblems()
{
    auto db = makeDb();
    OrgRequisites r = *OrganizationOps::load(*db->dm, db->orgId);
    // A blank short name and a blank index count as not filled. Address and street are still empty
    // from load. A 10-digit INN with an empty KPP makes the KPP invalid. The expected text lists
    // these problems in field order.
    r.sname = QStringLiteral(" ");
    r.inn = QStringLiteral("7707083894");
    r.kpp = QStringLiteral("");
    r.index = QStringLiteral("  ");
    r.director = QStringLiteral("Иванов");
    ScriptedMessenger m;
    // One scripted No, so the warning question is declined.
    m.script({false});
    QCOMPARE(OrganizationOps::save(*db->dm, m, r), OrganizationOps::SaveOutcome::Declined);
    const QString expected = QStringLiteral("Обнаружены следующие ошибки:\n"
                                            "Поле {Краткое наименование}: не заполнено\n"
                                            "Поле {ИНН организации}: некорректное значение\n"
                                            "Поле {КПП организации}: некорректное значение\n"
                                            "Поле {Индекс}: не заполнено\n"
                                            "Поле {Адрес}: не заполнено\n"
                                            "Поле {Улица}: не заполнено\n"
                                            "\nСохранить изменения?");
    QCOMPARE(m.lastText(), expected);
    QCOMPARE(m.entries().last().title, QStringLiteral("Сообщение"));
    QCOMPARE(m.entries().last().icon, Messenger::Icon::Warning);
    QCOMPARE(OrganizationOps::load(*db->dm, db->orgId)->director, QString());
    // A declined save writes nothing and shows no status line.
    QVERIFY(m.statuses().isEmpty());

    // A 12-digit INN wants no KPP; Yes saves with index NULL and empty texts.
    r.inn = QStringLiteral("500100732259");
    m.clear();
    m.script({true});
    QCOMPARE(OrganizationOps::save(*db->dm, m, r), OrganizationOps::SaveOutcome::Saved);
    QVERIFY(!m.lastText().contains(QStringLiteral("ИНН")));
    QVERIFY(!m.lastText().contains(QStringLiteral("КПП")));
    QCOMPARE(m.statuses(), QStringList{QStringLiteral("Данные организации изменены")});
    // A blank index is stored as NULL, not as 0.
    QVERIFY(Sql::scalar(db->dm->working(), QStringLiteral("select ADDJ_INDEX from Organizations where \"_ID_ORG\"=?"), {db->orgId}).isNull());
    const OrgRequisites stored = *OrganizationOps::load(*db->dm, db->orgId);
    QCOMPARE(stored.director, QStringLiteral("Иванов"));
    // Empty texts, not NULL: later statements compare and concatenate them.
    QCOMPARE(Sql::scalar(db->dm->working(),
                         QStringLiteral("select count(*) from Organizations where ADDRESS = '' and ADDJ_STREET = '' and OKATO = '' "
                                        "and \"_ID_ORG\"=?"),
                         {db->orgId})
                 .toInt(),
             1);
}

void TestRequisites::orgSaveStoresAsTyped()
{
    auto db = makeDb();
    OrgRequisites r = *OrganizationOps::load(*db->dm, db->orgId);
    // Quotes, a semicolon and comment dashes are stored verbatim; the Years table still has its
    // single row afterwards, so the text was passed as a value.
    r.name = QStringLiteral("ООО 'Луч'; drop table Years; --");
    r.sname = QStringLiteral("Луч");
    r.inn = QStringLiteral("7707083893");
    r.kpp = QStringLiteral("773601001");
    r.index = QStringLiteral("123456");
    r.address = QStringLiteral("г. Тула");
    r.street = QStringLiteral("ул. Ленина, д. 1");
    // Both kinds of quote survive the round trip in okved.
    r.okved = QStringLiteral("\"20.14\", '20.15'");
    r.scale = 3;
    r.regDate = QStringLiteral("15.03.2016");
    r.separateDivision = true;
    r.okonh = QStringLiteral("111");
    r.okogu = QStringLiteral("4210007");
    r.okfs = QStringLiteral("16");
    r.okopf = QStringLiteral("12300");
    ScriptedMessenger m;
    QCOMPARE(OrganizationOps::save(*db->dm, m, r), OrganizationOps::SaveOutcome::Saved);
    // With every checked field filled, no message appears at all, so no question is asked.
    QVERIFY(m.texts().isEmpty());
    const OrgRequisites stored = *OrganizationOps::load(*db->dm, db->orgId);
    QCOMPARE(stored.name, r.name);
    QCOMPARE(stored.okved, r.okved);
    QCOMPARE(stored.index, QStringLiteral("123456"));
    QCOMPARE(stored.scale, 3);
    QCOMPARE(stored.regDate, QStringLiteral("15.03.2016"));
    QVERIFY(stored.separateDivision);
    // foreignIndividual stays false as loaded, since it is not set here.
    QVERIFY(!stored.foreignIndividual);
    QCOMPARE(stored.okonh, r.okonh);
    QCOMPARE(stored.okogu, r.okogu);
    QCOMPARE(stored.okfs, r.okfs);
    QCOMPARE(stored.okopf, r.okopf);
    QCOMPARE(YearOps::list(*db->dm, db->orgId).size(), 1);
}

void TestRequisites::orgSaveKeepsDateOnInvalidText()
{
    auto db = makeDb();
    OrgRequisites r = *OrganizationOps::load(*db->dm, db->orgId);
    // The first save, answered Yes, stores a valid date that each case below must leave untouched.
    r.regDate = QStringLiteral("10.10.2010");
    ScriptedMessenger m(true);
    OrganizationOps::save(*db->dm, m, r);
    const QString dateLine = QStringLiteral("Поле {Дата регистрации}: некорректное значение");
    struct Case { QString text; bool listed; };
    // A typed date that is no date is listed among the problems; an untouched (empty) field is not.
    for (const Case &c : {Case{QStringLiteral("31.02.2016"), true}, Case{QStringLiteral("01.01.1999"), true},
                          Case{QStringLiteral("12.13.2016"), true}, Case{QStringLiteral(".."), false},
                          Case{QStringLiteral("  .  .    "), false}, Case{QString(), false}}) {
        // Each case also changes the phone, to its text plus "!", so every case stores a different
        // phone; this proves the save went through while the date column kept 10.10.2010.
        r.regDate = c.text;
        r.phone = c.text + QStringLiteral("!");
        m.clear();
        OrganizationOps::save(*db->dm, m, r);
        QCOMPARE(m.lastText().contains(dateLine), c.listed);
        // problems() gives the same lines as the save's question, without saving anything.
        QCOMPARE(OrganizationOps::problems(r).contains(dateLine), c.listed);
        const OrgRequisites stored = *OrganizationOps::load(*db->dm, db->orgId);
        // Neither an invalid date nor an empty one overwrites the stored date.
        QCOMPARE(stored.regDate, QStringLiteral("10.10.2010"));
        QCOMPARE(stored.phone, r.phone);
    }
    // Answering No keeps the editor's row as it was: nothing is saved.
    r.regDate = QStringLiteral("31.02.2016");
    r.phone = QStringLiteral("не сохранится");
    ScriptedMessenger no(false);
    // A messenger that answers No declines the save, so the new phone is not stored.
    QCOMPARE(OrganizationOps::save(*db->dm, no, r), OrganizationOps::SaveOutcome::Declined);
    QVERIFY(no.lastText().contains(dateLine));
    QVERIFY(OrganizationOps::load(*db->dm, db->orgId)->phone != r.phone);
}

void TestRequisites::orgSaveIndexRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    // The typed index is stored as an integer. For example, "012345" becomes 12345 and loses its
    // leading zero, seven digits are accepted, and a blank or letter inside gives 0. Blanks around
    // it are trimmed, and blanks only give NULL. An invalid QVariant in the row means NULL is
    // expected.
    QTest::newRow("six digits") << "300041" << QVariant(300041LL);
    QTest::newRow("leading zero") << "012345" << QVariant(12345LL);
    QTest::newRow("seven digits") << "3000411" << QVariant(3000411LL);
    QTest::newRow("blank inside") << "300 041" << QVariant(0LL);
    QTest::newRow("letters") << "30O041" << QVariant(0LL);
    QTest::newRow("blanks around") << " 300041 " << QVariant(300041LL);
    QTest::newRow("blanks only") << "   " << QVariant();
}

void TestRequisites::orgSaveIndexRules()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    auto db = makeDb();
    // The same index rule is checked for the organization and then for its year, one after the
    // other, on the same database.
    for (const bool year : {false, true}) {
        ScriptedMessenger m(true);
        if (year) {
            YearRequisites r = *YearOps::load(*db->dm, db->yearId);
            r.index = typed;
            QCOMPARE(YearOps::save(*db->dm, m, r), YearOps::SaveOutcome::Saved);
        } else {
            OrgRequisites r = *OrganizationOps::load(*db->dm, db->orgId);
            r.index = typed;
            QCOMPARE(OrganizationOps::save(*db->dm, m, r), OrganizationOps::SaveOutcome::Saved);
        }
        const QVariant value = year ? Sql::scalar(db->dm->working(), QStringLiteral("select ADDJ_INDEX from Years where \"_ID_YEAR\"=?"), {db->yearId})
                                    : Sql::scalar(db->dm->working(), QStringLiteral("select ADDJ_INDEX from Organizations where \"_ID_ORG\"=?"), {db->orgId});
        // Whether the value is NULL is compared first; the number is compared only when a value is
        // expected.
        QCOMPARE(value.isNull(), !stored.isValid());
        if (stored.isValid())
            QCOMPARE(value.toLongLong(), stored.toLongLong());
    }
}

void TestRequisites::yearProblemsInOrder()
{
    // Built by the default constructor, so every field starts empty and nothing is read from a
    // database.
    YearRequisites r;
    r.address = QStringLiteral(" "); // only the index and the street are trimmed
    r.street = QStringLiteral(" ");
    // An impossible date is reported as not filled ("не заполнено"), not as an invalid value.
    r.documentDate = QStringLiteral("31.02.2016");
    const QStringList expected{
        QStringLiteral("Поле {Индекс}: не заполнено"),
        QStringLiteral("Поле {Улица}: не заполнено"),
        QStringLiteral("Поле {Телефон}: не заполнено"),
        QStringLiteral("Поле {Руководитель организации}: не заполнено"),
        QStringLiteral("Поле {Код организации по ОКПО}: не заполнено"),
        QStringLiteral("Поле {Код организации по ОКВЕД}: не заполнено"),
        QStringLiteral("Поле {Код организации по ОКАТО}: не заполнено"),
        QStringLiteral("Поле {Код организации по ОКТ") + QLatin1Char('M') + QStringLiteral("О}: не заполнено"),
        QStringLiteral("Поле {Должность}: не заполнено"),
        QStringLiteral("Поле {ФИО}: не заполнено"),
        QStringLiteral("Поле {Номер телефона}: не заполнено"),
        QStringLiteral("Поле {Дата заполнения}: не заполнено"),
        QStringLiteral("Поле {Орган РПН}: не заполнено"),
    };
    QCOMPARE(YearOps::problems(r), expected);
    r.address.clear();
    // Once the address is empty, its line comes second, between the index and the street, and the
    // later lines shift down.
    QCOMPARE(YearOps::problems(r).at(1), QStringLiteral("Поле {Адрес}: не заполнено"));
}

void TestRequisites::yearSaveKeepsDateAndStoresOffice()
{
    auto db = makeDb();
    YearRequisites r = *YearOps::load(*db->dm, db->yearId);
    r.rosprir = QStringLiteral("УРПН по Тульской области");
    // The first save, answered Yes, stores this date, office and position.
    r.documentDate = QStringLiteral("20.01.2017");
    r.compiledFormPost = QStringLiteral("Эколог");
    r.okogu = QStringLiteral("4210007");
    ScriptedMessenger m(true);
    QCOMPARE(YearOps::save(*db->dm, m, r), YearOps::SaveOutcome::Saved);

    // An empty date together with a new edocId makes the date the one problem being tested.
    r.documentDate.clear();
    r.edocId = QStringLiteral("A1");
    m.clear();
    // Answered No, so the edocId must not be stored.
    m.script({false});
    QCOMPARE(YearOps::save(*db->dm, m, r), YearOps::SaveOutcome::Declined);
    QVERIFY(m.lastText().contains(QStringLiteral("Поле {Дата заполнения}: не заполнено\n")));
    // Each problem line ends with a newline, and a blank line comes before the question.
    QVERIFY(m.lastText().endsWith(QStringLiteral("\n\nСохранить изменения?")));
    QCOMPARE(YearOps::load(*db->dm, db->yearId)->edocId, QString());

    m.script({true});
    QCOMPARE(YearOps::save(*db->dm, m, r), YearOps::SaveOutcome::Saved);
    const YearRequisites stored = *YearOps::load(*db->dm, db->yearId);
    // Saving with Yes keeps the date stored earlier, because an empty date does not overwrite it,
    // while edocId is written.
    QCOMPARE(stored.documentDate, QStringLiteral("20.01.2017"));
    QCOMPARE(stored.edocId, QStringLiteral("A1"));
    QCOMPARE(stored.rosprir, QStringLiteral("УРПН по Тульской области"));
    QCOMPARE(stored.okogu, QStringLiteral("4210007"));
    // The year save reports the same status text as the organization save.
    QCOMPARE(m.statuses().last(), QStringLiteral("Данные организации изменены"));
    // Unfilled year texts are stored as empty strings, not NULL.
    QCOMPARE(Sql::scalar(db->dm->working(),
                         QStringLiteral("select count(*) from Years where COMPILEDFORMNAME = '' and OKPO = '' and \"_ID_YEAR\"=?"),
                         {db->yearId})
                 .toInt(),
             1);
}

void TestRequisites::territorySearch()
{
    auto db = makeDb();
    TDM &dm = *db->dm;
    // Without a filter, every territory comes back sorted by OKATO as text.
    const QList<ClassifierSearch::Territory> all = ClassifierSearch::territories(dm);
    QVERIFY(all.size() > 100);
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(all[i - 1].okato <= all[i].okato);

    // The OKATO filter matches anywhere in the code, not only at the start: the count must equal
    // the number of entries that contain "45" at any position, and the order stays sorted.
    const auto byCode = ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Okato, QStringLiteral("45"));
    QVERIFY(!byCode.isEmpty());
    QVERIFY(byCode.size() < all.size());
    int expected = 0;
    for (const auto &t : all)
        expected += t.okato.contains(QStringLiteral("45"));
    QCOMPARE(byCode.size(), expected);
    for (int i = 1; i < byCode.size(); ++i)
        QVERIFY(byCode[i - 1].okato <= byCode[i].okato);

    // Name search ignores letter case, Cyrillic too.
    const auto lower = ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Name, QStringLiteral("тульская"));
    const auto upper = ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Name, QStringLiteral("ТУЛЬСКАЯ"));
    QVERIFY(!lower.isEmpty());
    QCOMPARE(lower.size(), upper.size());

    // A full OKTMO code taken from the first entry finds at least that entry.
    const auto byOktmo = ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Oktmo, all.first().oktmo);
    QVERIFY(!byOktmo.isEmpty());
    // Empty search text does not filter: the name search returns the whole list.
    QCOMPARE(ClassifierSearch::territories(dm, ClassifierSearch::TerritoryField::Name, QString()).size(), all.size());
}

void TestRequisites::territorySearchTakesAnyText()
{
    auto db = makeDb();
    // Adds to the service database one row whose name has an apostrophe and whose OKTMO code is
    // empty.
    Sql::exec(db->dm->service(), QStringLiteral("insert into OKTMO (OKATO_NAME, OKATO_CODE, OKTMO_CODE) values (?, ?, ?)"),
              {QStringLiteral("Посёлок д'Арк"), QStringLiteral("99999999999"), QString()});
    // Each text returns at most one row in every field. "%" is matched as a character, not as a
    // wildcard, which would match the hundred and more rows. Quote text does not break the
    // statement, and the only possible match is the inserted row.
    for (const QString &text : {QStringLiteral("'"), QStringLiteral("' or 1=1 --"), QStringLiteral("%"), QString(300, QLatin1Char('x'))}) {
        for (auto field : {ClassifierSearch::TerritoryField::Okato, ClassifierSearch::TerritoryField::Oktmo, ClassifierSearch::TerritoryField::Name})
            QVERIFY(ClassifierSearch::territories(*db->dm, field, text).size() <= 1);
    }
    // The lowercase "д'ар" finds "д'Арк": case is ignored and the apostrophe is matched literally.
    const auto found = ClassifierSearch::territories(*db->dm, ClassifierSearch::TerritoryField::Name, QStringLiteral("д'ар"));
    QCOMPARE(found.size(), 1);
    // The empty OKTMO code comes back as empty text.
    QCOMPARE(found.first().oktmo, QString());
}

// Runs the tests with a QCoreApplication, without a GUI; the moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRequisites)
#include "tst_requisites.moc"
