/*
 * Exercises the flag rules, flag storage and object operations of a year against a fresh working
 * database for each test. init makes a test folder, opens the working database in it and inserts
 * one organization with its 2017 year, whose ids every test uses; cleanup releases both again.
 * Flag rules are checked on plain NvFlags values written as nine T/F letters, then through
 * ObjectNvOps against stored rows. ObjectOps add, save, copy and remove are checked by reading the
 * tables back with SQL, and ObjectTree by the order and indexes of the nodes it builds.
 */
#include "NvFlags.h"
#include "ObjectNvOps.h"
#include "ObjectOps.h"
#include "ObjectTree.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"

#include <QTest>

namespace {

// Flags written as nine letters in the order IMPORT, ISUSED, ISINACTIVE, ISSTORAGE, ISBURIAL, ISOTHERSTORAGE,
// ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL.
NvFlags flags(const QString &letters)
{
    NvFlags f;
    // Each letter sets the flag at the same position, and any character other than 'T' gives
    // false; letters must hold at least NvFlags::Count characters, since at() is read for every
    // index.
    for (int i = 0; i < NvFlags::Count; ++i)
        f.values[i] = letters.at(i) == QLatin1Char('T');
    return f;
}

QString letters(const NvFlags &f)
{
    QString out;
    // Inverse of flags(): one letter per value in stored order, so flags() and letters()
    // round-trip any T/F string of the right length.
    for (bool v : f.values)
        out += v ? QLatin1Char('T') : QLatin1Char('F');
    return out;
}

} // namespace

class TestObjects : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void flagRules_data();
    void flagRules();
    void flagsStoredAsTyped();

    void addRefusesBlankNames_data();
    void addRefusesBlankNames();
    void editKeepsTextsAsTyped();
    void copyFromReportingPeriod_data();
    void copyFromReportingPeriod();
    void removeTakesOnlyTheObjectsRowsOfItsYear();
    void removeCancelledKeepsEverything();
    void treeAndInitialSelection();

private:
    int count(const QString &sql, const QVariantList &values = {})
    {
        // Returns the query's single scalar as an int; the tests use it to count rows after each
        // operation.
        return Sql::scalar(m_dm->working(), sql, values).toInt();
    }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    // Replaced in init, so the scripted answers and recorded texts of one test don't reach the
    // next.
    ScriptedMessenger m_messenger;
    // Ids of the organization and year inserted by init; every object the tests add belongs to
    // this year.
    int m_orgId = 0;
    int m_yearId = 0;
};

void TestObjects::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_messenger = ScriptedMessenger();
    const QSqlDatabase db = m_dm->working();
    // The full NAME later becomes the tree root's caption, and SNAME the name copied from the
    // reporting period.
    m_orgId = Sql::scalar(db, QStringLiteral("insert into Organizations (NAME, SNAME) values ('ООО «Ромашка»', 'Ромашка') returning \"_ID_ORG\""))
                  .toInt();
    m_yearId = Sql::scalar(db, QStringLiteral("insert into Years (ID_ORG, \"YEAR\") values (?, 2017) returning \"_ID_YEAR\""), {m_orgId})
                   .toInt();
}

void TestObjects::cleanup()
{
    // The data manager, whose database was opened on the folder's path, is released before the
    // folder.
    m_dm.reset();
    m_folder.reset();
}

void TestObjects::flagRules_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QString>("after");
    // As the import creates a row: IMPORT, ISINACTIVE, ISBURIAL, ISOTHERBURIAL set.
    const QString fresh = QStringLiteral("TFTFTFTFF");
    // ISUSED and ISINACTIVE exclude each other: setting ISUSED on TFTFTFTFF turns ISINACTIVE off,
    // giving TTFFTFTFF, and clearing ISUSED turns ISINACTIVE back on.
    QTest::newRow("used on a fresh row") << fresh << QStringLiteral("ISUSED") << true << QStringLiteral("TTFFTFTFF");
    QTest::newRow("used cleared") << QStringLiteral("TTFFTFTFF") << QStringLiteral("ISUSED") << false << QStringLiteral("TFTFTFTFF");
    QTest::newRow("inactive set") << QStringLiteral("TTFFTFTFF") << QStringLiteral("ISINACTIVE") << true << QStringLiteral("TFTFTFTFF");
    QTest::newRow("inactive cleared") << fresh << QStringLiteral("ISINACTIVE") << false << QStringLiteral("TTFFTFTFF");
    // ISSTORAGE and ISBURIAL form a second pair that the rows expect to be swapped both on setting
    // and on clearing.
    QTest::newRow("storage set") << fresh << QStringLiteral("ISSTORAGE") << true << QStringLiteral("TFTTFFTFF");
    QTest::newRow("storage cleared") << QStringLiteral("TFTTFFTFF") << QStringLiteral("ISSTORAGE") << false << fresh;
    QTest::newRow("burial set") << QStringLiteral("TFTTFFTFF") << QStringLiteral("ISBURIAL") << true << fresh;
    QTest::newRow("burial cleared") << fresh << QStringLiteral("ISBURIAL") << false << QStringLiteral("TFTTFFTFF");
    // The last four flags form one group: setting one clears the others, as own burial on
    // TFTFTTFTF clears both storages, and clearing one sets another, as clearing ISOTHERSTORAGE on
    // TFTFTTFFF brings back ISOTHERBURIAL.
    QTest::newRow("other storage set") << fresh << QStringLiteral("ISOTHERSTORAGE") << true << QStringLiteral("TFTFTTFFF");
    QTest::newRow("other storage cleared") << QStringLiteral("TFTFTTFFF") << QStringLiteral("ISOTHERSTORAGE") << false << fresh;
    QTest::newRow("other burial set") << QStringLiteral("TFTFTFFTF") << QStringLiteral("ISOTHERBURIAL") << true << fresh;
    QTest::newRow("other burial cleared") << fresh << QStringLiteral("ISOTHERBURIAL") << false << QStringLiteral("TFTFTFFTF");
    QTest::newRow("own storage set") << fresh << QStringLiteral("ISOWNSTORAGE") << true << QStringLiteral("TFTFTFFTF");
    QTest::newRow("own storage cleared, the only mark") << QStringLiteral("TFTFTFFTF") << QStringLiteral("ISOWNSTORAGE") << false << fresh;
    QTest::newRow("own burial set") << QStringLiteral("TFTFTTFTF") << QStringLiteral("ISOWNBURIAL") << true << QStringLiteral("TFTFTFFFT");
    QTest::newRow("own burial cleared") << QStringLiteral("TFTFTFFFT") << QStringLiteral("ISOWNBURIAL") << false << fresh;
    // IMPORT is in no group, so only the first letter changes.
    QTest::newRow("import touches nothing else") << fresh << QStringLiteral("IMPORT") << false << QStringLiteral("FFTFTFTFF");
    // The column name is lower case here, so fromColumn must find it regardless of case; the other
    // eight letters stay as they were even though they break the group rules.
    QTest::newRow("import on a hand-made mix") << QStringLiteral("FTTTTTTTT") << QStringLiteral("import") << true << QStringLiteral("TTTTTTTTT");
    // Clicking a flag to the value it already has returns the flags unchanged, even on a mix such
    // as TFFFFFFTT where the group rule is already broken.
    QTest::newRow("current value changes nothing") << QStringLiteral("TTTFFFFFF") << QStringLiteral("ISUSED") << true << QStringLiteral("TTTFFFFFF");
    QTest::newRow("current value, third group") << QStringLiteral("TFFFFFFTT") << QStringLiteral("ISOWNSTORAGE") << true << QStringLiteral("TFFFFFFTT");
}

void TestObjects::flagRules()
{
    QFETCH(QString, before);
    QFETCH(QString, flag);
    QFETCH(bool, value);
    QFETCH(QString, after);
    // A column name fromColumn does not know fails the row here instead of dereferencing an empty
    // optional below.
    const std::optional<NvFlags::Flag> f = NvFlags::fromColumn(flag);
    QVERIFY(f);
    QCOMPARE(letters(flags(before).clicked(*f, value)), after);
}

void TestObjects::flagsStoredAsTyped()
{
    const QSqlDatabase db = m_dm->working();
    // Inserted by SQL so the stored texts are exactly as typed: a doubled apostrophe in the
    // address and a NULL in ISOWNBURIAL.
    const int id = Sql::scalar(db,
                               QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, ID_NV, NAMENV, NAME, ADDRESS, IMPORT, ISUSED, "
                                              "ISINACTIVE, ISSTORAGE, ISBURIAL, ISOTHERSTORAGE, ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL) "
                                              "values (?, 2, 7, 'Цех № 1', 'Цех', 'ул. О''Нил', 'T', 'F', 'T', 'F', 'T', 'F', 'T', "
                                              "'F', NULL) returning \"_ID_OBJECTNV\""),
                               {m_yearId})
                       .toInt();
    // A row of another quarter of the same year, which list for quarter 2 must leave out.
    Sql::exec(db, QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, NAMENV) values (?, 3, 'other quarter')"), {m_yearId});
    const QList<ObjectNv> rows = ObjectNvOps::list(*m_dm, m_yearId, 2);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).address, QStringLiteral("ул. О'Нил"));
    // The NULL ISOWNBURIAL reads back as false.
    QCOMPARE(letters(rows.at(0).flags), QStringLiteral("TFTFTFTFF"));

    // Setting ISOWNBURIAL clears ISOTHERBURIAL; the raw SQL count confirms both are written as 'T'
    // and 'F' texts.
    ObjectNvOps::storeFlags(*m_dm, id, rows.at(0).flags.clicked(NvFlags::IsOwnBurial, true));
    QCOMPARE(letters(ObjectNvOps::load(*m_dm, id)->flags), QStringLiteral("TFTFTFFFT"));
    QCOMPARE(count(QStringLiteral("select count(*) from ObjectsNV where ISOWNBURIAL = 'T' and ISOTHERBURIAL = 'F'")), 1);
}

void TestObjects::addRefusesBlankNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("added");
    // Empty and blank names are refused with no row written; other names are stored as typed,
    // apostrophes and a leading blank included.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("apostrophe") << QStringLiteral("Цех «О'Брайен»") << true;
    QTest::newRow("leading blank kept") << QStringLiteral(" Склад") << true;
}

void TestObjects::addRefusesBlankNames()
{
    QFETCH(QString, name);
    QFETCH(bool, added);
    const std::optional<int> id = ObjectOps::add(*m_dm, m_yearId, name);
    QCOMPARE(id.has_value(), added);
    QCOMPARE(count(QStringLiteral("select count(*) from OBJECTS")), added ? 1 : 0);
    if (added) {
        const std::optional<YearObject> o = ObjectOps::load(*m_dm, *id);
        QCOMPARE(o->name, name);
        QCOMPARE(o->yearId, m_yearId);
        // A freshly added object has a NULL IDP and a NULL ADDRESS, unlike save below, which
        // writes empty texts.
        QVERIFY(o->idp.isNull());
        QVERIFY(Sql::scalar(m_dm->working(), QStringLiteral("select ADDRESS from OBJECTS")).isNull());
    }
}

void TestObjects::editKeepsTextsAsTyped()
{
    const int id = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("Старое"));
    YearObject o = *ObjectOps::load(*m_dm, id);
    o.name = QStringLiteral("Новое 'имя'");
    o.address = QString();
    o.okato = QStringLiteral("45286");
    // save returns true, and the name with quotes and the OKATO come back unchanged.
    QVERIFY(ObjectOps::save(*m_dm, o));
    const YearObject back = *ObjectOps::load(*m_dm, id);
    QCOMPARE(back.name, o.name);
    QCOMPARE(back.okato, o.okato);
    // Empty fields are written as empty texts.
    QCOMPARE(count(QStringLiteral("select count(*) from OBJECTS where ADDRESS = '' and OKTMO = ''")), 1);

    // A blank name makes save return false and leaves the stored name as it was.
    o.name = QStringLiteral("  ");
    QVERIFY(!ObjectOps::save(*m_dm, o));
    QCOMPARE(ObjectOps::load(*m_dm, id)->name, QStringLiteral("Новое 'имя'"));
}

void TestObjects::copyFromReportingPeriod_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("expected");
    // With all three parts, index, ADDRESS and ADDJ_STREET are joined by ", "; a NULL index with
    // an empty address gives the street alone, an empty street still leaves the trailing ", "
    // after the city, and nothing at all gives an empty text.
    QTest::newRow("all parts") << QVariant(123456LL) << QStringLiteral("г. Тула") << QStringLiteral("ул. Мира, 1") << QStringLiteral("123456, г. Тула, ул. Мира, 1");
    // A null LongLong variant binds ADDJ_INDEX as NULL.
    QTest::newRow("street alone") << QVariant(QMetaType(QMetaType::LongLong)) << QStringLiteral("") << QStringLiteral("ул. Мира, 1") << QStringLiteral("ул. Мира, 1");
    QTest::newRow("no street") << QVariant(QMetaType(QMetaType::LongLong)) << QStringLiteral("г. Тула") << QStringLiteral("") << QStringLiteral("г. Тула, ");
    QTest::newRow("nothing") << QVariant(QMetaType(QMetaType::LongLong)) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
}

void TestObjects::copyFromReportingPeriod()
{
    QFETCH(QVariant, index);
    QFETCH(QString, address);
    QFETCH(QString, street);
    QFETCH(QString, expected);
    Sql::exec(m_dm->working(),
              QStringLiteral("update Years set ADDJ_INDEX = ?, ADDRESS = ?, ADDJ_STREET = ?, OKATO = '70401', OKTMO = '70701000' "
                             "where \"_ID_YEAR\" = ?"),
              {index, address, street, m_yearId});
    const int id = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("x"));
    // copiedFromReportingPeriod keeps the object's id but takes the name from the organization's
    // SNAME and OKATO and OKTMO from the year row.
    const YearObject copied = ObjectOps::copiedFromReportingPeriod(*m_dm, *ObjectOps::load(*m_dm, id));
    QCOMPARE(copied.id, id);
    QCOMPARE(copied.name, QStringLiteral("Ромашка"));
    QCOMPARE(copied.address, expected);
    QCOMPARE(copied.okato, QStringLiteral("70401"));
    QCOMPARE(copied.oktmo, QStringLiteral("70701000"));
}

void TestObjects::removeTakesOnlyTheObjectsRowsOfItsYear()
{
    const QSqlDatabase db = m_dm->working();
    // A second year of the same organization, so rows of another year can be told apart.
    const int otherYear = Sql::scalar(db, QStringLiteral("insert into Years (ID_ORG, \"YEAR\") values (?, 2018) returning \"_ID_YEAR\""),
                                      {m_orgId})
                              .toInt();
    const int a = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("A"));
    const int b = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("B"));
    // Adds a 2TP row for the given year and object id.
    auto row = [&](int year, int object) {
        Sql::exec(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME) values (?, ?, ?, 'w')"), {m_orgId, year, object});
    };
    row(m_yearId, a);
    row(m_yearId, a);
    row(m_yearId, b);
    row(otherYear, a); // a stray row of another year that names the same id
    // A row in the quarterly table of the same year, which remove must leave alone.
    Sql::exec(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, NAME) values (?, ?, 1, 'q')"), {m_orgId, m_yearId});

    // The messenger answers the single confirmation with yes.
    m_messenger.script({true});
    QVERIFY(ObjectOps::remove(*m_dm, m_messenger, a));
    // Exactly one question is asked, and it is the text removeQuestion returns.
    QCOMPARE(m_messenger.texts(), QStringList{ObjectOps::removeQuestion()});
    QVERIFY(!ObjectOps::load(*m_dm, a));
    QCOMPARE(count(QStringLiteral("select count(*) from \"2TP\" where ID_OBJECT = ?"), {b}), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ?"), {otherYear}), 1);
    // Only rows with both this year and a's id go; b's row and the other year's row naming a stay.
    QCOMPARE(count(QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ? and ID_OBJECT = ?"), {m_yearId, a}), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from \"2TP_QUARTERS\"")), 1);
}

void TestObjects::removeCancelledKeepsEverything()
{
    const int a = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("A"));
    Sql::exec(m_dm->working(), QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT) values (?, ?, ?)"), {m_orgId, m_yearId, a});
    // A no to the confirmation makes remove return false and delete neither the object nor its 2TP
    // row.
    m_messenger.script({false});
    QVERIFY(!ObjectOps::remove(*m_dm, m_messenger, a));
    QVERIFY(ObjectOps::load(*m_dm, a));
    QCOMPARE(count(QStringLiteral("select count(*) from \"2TP\"")), 1);
}

void TestObjects::treeAndInitialSelection()
{
    // With no objects the tree holds only the root node, captioned with the organization's full
    // NAME.
    QList<ObjectTree::Node> empty = ObjectTree::build(*m_dm, m_yearId, m_yearId);
    QCOMPARE(empty.size(), 1);
    QCOMPARE(empty.at(0).caption, QStringLiteral("ООО «Ромашка»"));
    QCOMPARE(empty.at(0).kind, int(ObjectTree::RootKind));

    const int b = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("B"));
    const int a = *ObjectOps::add(*m_dm, m_yearId, QStringLiteral("A"));
    // B was added before A, so it has the lower id.
    const QList<ObjectTree::Node> nodes = ObjectTree::build(*m_dm, m_yearId, m_orgId);
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(nodes.at(0).id, m_orgId);
    QCOMPARE(nodes.at(1).id, b); // id order, not by name
    QCOMPARE(nodes.at(2).caption, QStringLiteral("A"));
    // pickSelection maps 0 to index 0, a's id to its index 2 and an id not in the list to -1;
    // objectIndex finds b at 1.
    QCOMPARE(ObjectTree::pickSelection(nodes, 0), 0);
    QCOMPARE(ObjectTree::pickSelection(nodes, a), 2);
    QCOMPARE(ObjectTree::pickSelection(nodes, 9999), -1);
    QCOMPARE(ObjectTree::objectIndex(nodes, b), 1);
}

QTEST_GUILESS_MAIN(TestObjects)
#include "tst_objects.moc"
