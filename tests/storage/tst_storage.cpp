/*
 * Checks database creation and start-up. Every TestFolder comes with working and service database
 * files. Tests either inspect them through TDM, or damage them first (by alter or by writing
 * files) and then call connectToBase, checking its ConnectState, the messages recorded by
 * ScriptedMessenger and which databases stay open. Further tests cover the key-filling triggers,
 * the splitting of SQL scripts into statements, the error a second process reports while the
 * databases are held, and nested Transaction behaviour. Each test builds its own folder, so
 * nothing carries over between tests.
 */
#include "ConnectToBase.h"
#include "DatabaseCreator.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

// Expected when either database file is missing or is not a database.
const QString kConnectionFailed =
    QStringLiteral("Не удалось установить соединение с базой данных. Проверьте правильность имени и типа файла.");
// Expected when connect finds a required table absent from the working database.
const QString kWorkingTablesMissing = QStringLiteral("В рабочей базе данных отсутствует одна или несколько необходимых таблиц.");
// The same for the service database.
const QString kServiceTablesMissing = QStringLiteral("В сервисной базе данных отсутствует одна или несколько необходимых таблиц.");

// Reads the VERSION stored in the working database's FILES table for the given file name.
QString fileVersion(TDM &dm, const QString &name)
{
    return Sql::scalar(dm.working(), QStringLiteral("select VERSION from FILES where FILENAME = ?"), {name}).toString();
}

// Runs statements against one database of the folder with a connection of its own.
void alter(const TestFolder &folder, bool service, const QStringList &statements)
{
    // A TDM local to this call, so the test's own TDM opens the files afterwards with its own
    // connection.
    TDM dm(folder.path());
    // Only the database being altered is opened.
    service ? dm.openService() : dm.openWorking();
    for (const QString &s : statements)
        Sql::exec(service ? dm.service() : dm.working(), s);
}

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    void createdDatabasesHoldSchemaAndReferenceData();
    void triggersFillEmptyKeys();
    void scriptSplitting();
    void connectRecordsVersions();
    void connectAddsMissingDataVersionRow();
    void connectTouchesSettingsOnlyWhenPresent();
    void connectInstallsPendingServiceAndManual();
    void connectSetsAsideBrokenPendingService_data();
    void connectSetsAsideBrokenPendingService();
    void connectRefusesMissingOrBrokenFiles_data();
    void connectRefusesMissingOrBrokenFiles();
    void connectRefusesMissingTables_data();
    void connectRefusesMissingTables();
    void secondProcessIsToldInRussian();
    void transactionRollsBackUnlessCommitted();
};

// A fresh folder's databases hold the reference catalogues in fixed row counts, the reference
// version in SERVICE_TABLE, and FILES rows for the data, service and program files.
void TestStorage::createdDatabasesHoldSchemaAndReferenceData()
{
    TestFolder folder;
    QVERIFY(folder.isValid());
    TDM dm(folder.path());
    dm.openWorking();
    dm.openService();

    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select count(*) from FKKO_2014")).toInt(), 9100);
    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select count(*) from OKTMO")).toInt(), 1200);
    // The OKOGU table exists but holds no rows.
    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select count(*) from OKOGU")).toInt(), 0);
    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select SPR_VERSION from SERVICE_TABLE")).toString(),
             DatabaseCreator::referenceVersion());
    // The longest catalogue name (289 characters) arrives whole.
    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select max(char_length(NAME)) from FKKO_2014")).toInt(), 289);
    // Spot-checks one column of one known catalogue row.
    QCOMPARE(Sql::scalar(dm.service(), QStringLiteral("select CLASS_DANGER from FKKO_2014 where FKKO = '47110101521'")).toString(),
             QStringLiteral("1"));

    QCOMPARE(fileVersion(dm, ProgramFiles::dataFile()), QStringLiteral("6.0.0.0"));
    QCOMPARE(fileVersion(dm, ProgramFiles::serviceFile()), DatabaseCreator::referenceVersion());
    // The program row has its version and an empty FILEPATH.
    QCOMPARE(fileVersion(dm, ProgramFiles::programFile()), QStringLiteral("6.5.0.0"));
    QCOMPARE(Sql::scalar(dm.working(), QStringLiteral("select FILEPATH from FILES where FILENAME = ?"), {ProgramFiles::programFile()})
                 .toString(),
             QString());

    // Names that real data overflows at 255 characters.
    const QString longName(1000, QChar(0x0416));
    // 1000 characters go into both text columns and read back unchanged.
    Sql::exec(dm.working(), QStringLiteral("insert into \"2TP\" (NAME) values (?)"), {longName});
    Sql::exec(dm.working(), QStringLiteral("insert into OBJECTS (NAME, ADDRESS) values (?, ?)"), {longName, longName});
    QCOMPARE(Sql::scalar(dm.working(), QStringLiteral("select NAME from \"2TP\"")).toString(), longName);
    QCOMPARE(Sql::scalar(dm.working(), QStringLiteral("select ADDRESS from OBJECTS")).toString(), longName);
}

// Inserting without a key must leave a positive key filled in by a trigger, in each of the six
// tables.
void TestStorage::triggersFillEmptyKeys()
{
    TestFolder folder;
    TDM dm(folder.path());
    dm.openWorking();
    const QSqlDatabase db = dm.working();
    // Each entry pairs an insert with a query for that table's highest key; ObjectsNV and
    // OBJECTSNV reach the same table.
    const struct { const char *insert, *key; } tables[] = {
        {"insert into Organizations (NAME) values ('x')", "select max(\"_ID_ORG\") from Organizations"},
        {"insert into Years (ID_Org, \"YEAR\") values (1, 2016)", "select max(\"_ID_YEAR\") from Years"},
        {"insert into OBJECTS (NAME) values ('x')", "select max(\"_ID_OBJECT\") from OBJECTS"},
        {"insert into ObjectsNV (NAME) values ('x')", "select max(\"_ID_OBJECTNV\") from OBJECTSNV"},
        {"insert into \"2TP\" (NAME) values ('x')", "select max(\"_ID_2TP\") from \"2TP\""},
        {"insert into \"2TP_QUARTERS\" (NAME) values ('x')", "select max(\"_ID_2TPQ\") from \"2TP_QUARTERS\""},
    };
    for (const auto &t : tables) {
        Sql::exec(db, QString::fromUtf8(t.insert));
        // On failure the insert text is shown as the message.
        QVERIFY2(Sql::scalar(db, QString::fromUtf8(t.key)).toInt() > 0, t.insert);
    }
    // A key drawn by the program and one filled by the trigger come from the same generator.
    const int drawn = Sql::nextId(db, QStringLiteral("GEN_ID_2TP"));
    Sql::exec(db, QStringLiteral("insert into \"2TP\" (\"_ID_2TP\", NAME) values (?, 'drawn')"), {drawn});
    Sql::exec(db, QStringLiteral("insert into \"2TP\" (NAME) values ('trigger')"));
    // Three distinct keys (the loop's row, the drawn key and the trigger's key) show that the
    // trigger did not reuse the drawn value.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(distinct \"_ID_2TP\") from \"2TP\"")).toInt(), 3);
    // Unquoted mixed-case names reach the upper-case columns.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from Years where ID_Org = 1 and \"YEAR\" = 2016")).toInt(), 1);
}

// The script holds a comment line, a blank line and a SET TERM block around a trigger.
void TestStorage::scriptSplitting()
{
    const QString script = QStringLiteral("-- comment\nCREATE TABLE A (X INTEGER);\n\nSET TERM ^ ;\n"
                                          "CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND^\n"
                                          "SET TERM ; ^\nCREATE INDEX I ON A (X);\n");
    const QStringList statements = DatabaseCreator::splitScript(script);
    // Three statements: the comment and both SET TERM lines yield none, each terminator is
    // stripped, and the semicolon inside the trigger body is kept.
    QCOMPARE(statements.size(), 3);
    QCOMPARE(statements.at(0), QStringLiteral("CREATE TABLE A (X INTEGER)"));
    QVERIFY(statements.at(1).startsWith(QStringLiteral("CREATE TRIGGER")));
    QVERIFY(statements.at(1).endsWith(QStringLiteral("END")));
    QVERIFY(statements.at(1).contains(QStringLiteral("NEW.X = 1;")));
    QCOMPARE(statements.at(2), QStringLiteral("CREATE INDEX I ON A (X)"));
}

void TestStorage::connectRecordsVersions()
{
    TestFolder folder;
    // The update has no filter, so every FILES row gets the old version.
    alter(folder, false, {QStringLiteral("update FILES set VERSION = '1.0.0.0'")});
    TDM dm(folder.path());
    ScriptedMessenger messenger;
    QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
    QVERIFY(messenger.texts().isEmpty());
    QVERIFY(dm.isOpen());
    // TDM::referenceVersion holds the version connect read from the service database.
    QCOMPARE(dm.referenceVersion(), DatabaseCreator::referenceVersion());
    QCOMPARE(fileVersion(dm, ProgramFiles::programFile()), ProgramFiles::programVersion());
    QCOMPARE(fileVersion(dm, ProgramFiles::serviceFile()), DatabaseCreator::referenceVersion());
    // An existing layout version is kept as it is.
    QCOMPARE(fileVersion(dm, ProgramFiles::dataFile()), QStringLiteral("1.0.0.0"));
}

void TestStorage::connectAddsMissingDataVersionRow()
{
    TestFolder folder;
    alter(folder, false, {QStringLiteral("delete from FILES where FILENAME = '2TP_DATA.FDB'"),
                          QStringLiteral("delete from FILES where FILENAME <> '2TP_DATA.FDB'")});
    // Two runs: the second must find the restored row and add no other.
    for (int run = 0; run < 2; ++run) {
        TDM dm(folder.path());
        ScriptedMessenger messenger;
        QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
        QCOMPARE(Sql::scalar(dm.working(), QStringLiteral("select count(*) from FILES where FILENAME = '2TP_DATA.FDB'")).toInt(), 1);
        QCOMPARE(fileVersion(dm, ProgramFiles::dataFile()), QStringLiteral("6.0.0.0"));
        // No program row is invented.
        QCOMPARE(Sql::scalar(dm.working(), QStringLiteral("select count(*) from FILES where FILENAME = ?"), {ProgramFiles::programFile()})
                     .toInt(),
                 0);
    }
}

// connect creates no settings file where none exists, and on an existing file it rewrites only the
// version value.
void TestStorage::connectTouchesSettingsOnlyWhenPresent()
{
    TestFolder folder;
    const QString settings = folder.file(ProgramFiles::settingsFile());
    {
        TDM dm(folder.path());
        ScriptedMessenger messenger;
        QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
    }
    QVERIFY(!QFile::exists(settings));
    // A hand-kept file: only the version line changes, in the letter case the user wrote it.
    const QByteArray before = "; kept by hand\r\n[2TP_Form]\r\nFontSize=10\r\nList=a,b\r\n\r\n"
                              "[lastexecution]\r\nversion=1.0\r\n";
    {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // Repeated connects must give the same bytes, so the rewrite does not pile up.
    for (int run = 0; run < 2; ++run) {
        TDM dm(folder.path());
        ScriptedMessenger messenger;
        QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
        QFile f(settings);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only version=1.0 changes; the comment, CRLF line ends, section casing and other keys
        // survive byte for byte.
        QCOMPARE(f.readAll(), QByteArray(before).replace("version=1.0", "version=6.0.0.0"));
    }
}

// A pending service file with a newer version replaces the current one on connect: the replaced
// file becomes the .OLD copy in place of the stale one, the pending manual replaces the manual,
// and the new version shows in TDM and FILES.
void TestStorage::connectInstallsPendingServiceAndManual()
{
    TestFolder folder;
    // The pending file is the same reference data with another version; an older .OLD must go.
    QVERIFY(QFile::copy(folder.file(ProgramFiles::serviceFile()), folder.file(ProgramFiles::pendingServiceFile())));
    {
        TDM dm(folder.path());
        // A direct QIBASE connection under its own name edits only the pending copy's version.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("pending"));
        db.setDatabaseName(folder.file(ProgramFiles::pendingServiceFile()));
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        QVERIFY(db.open());
        Sql::exec(db, QStringLiteral("update SERVICE_TABLE set SPR_VERSION = '2027.1.1.0'"));
        db.close();
    }
    // removeDatabase comes after the block, once no QSqlDatabase handle to that connection is
    // left.
    QSqlDatabase::removeDatabase(QStringLiteral("pending"));
    QFile old(folder.file(ProgramFiles::oldServiceFile()));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();
    QFile manual(folder.file(ProgramFiles::pendingManualFile()));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF new");
    manual.close();
    // The version is written with blanks around it, and the install still happens.
    QSettings(folder.file(ProgramFiles::updatesFile()), QSettings::IniFormat)
        .setValue(QStringLiteral("2TP_Service/Version"), QStringLiteral(" 2027.1.1.0 "));

    TDM dm(folder.path());
    ScriptedMessenger messenger;
    QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
    QVERIFY(!QFile::exists(folder.file(ProgramFiles::pendingServiceFile())));
    // The .OLD file is now the former service database, far larger than the five-byte stale file.
    QVERIFY(QFileInfo(folder.file(ProgramFiles::oldServiceFile())).size() > 1000);
    QCOMPARE(dm.referenceVersion(), QStringLiteral("2027.1.1.0"));
    QCOMPARE(fileVersion(dm, ProgramFiles::serviceFile()), QStringLiteral("2027.1.1.0"));
    QFile installed(folder.file(ProgramFiles::manualFile()));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), QByteArray("%PDF new"));
}

void TestStorage::connectSetsAsideBrokenPendingService_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a database lacking SERVICE_TABLE
    QTest::newRow("not a database") << QByteArray(8192, 'x');
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("database without SERVICE_TABLE") << QByteArray("db");
}

// A pending file that cannot be installed is renamed to .bad in place of any earlier .bad, the
// current service database stays in use, and the warning comes once, on the first start only.
void TestStorage::connectSetsAsideBrokenPendingService()
{
    QFETCH(QByteArray, content);
    TestFolder folder;
    const QString pending = folder.file(ProgramFiles::pendingServiceFile());
    // The "db" marker builds a real database without SERVICE_TABLE from a copy of the service
    // file.
    if (content == "db") {
        QVERIFY(QFile::copy(folder.file(ProgramFiles::serviceFile()), pending));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("pending"));
        db.setDatabaseName(pending);
        db.setUserName(QStringLiteral("SYSDBA"));
        QVERIFY(db.open());
        Sql::exec(db, QStringLiteral("drop table SERVICE_TABLE"));
        db.close();
        // db is emptied before removeDatabase so no handle keeps the connection in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pending"));
    } else {
        QFile f(pending);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Taken before connect so that the .bad file can be compared with it at the end.
    const qint64 pendingSize = QFileInfo(pending).size();
    // A stale .bad of an earlier attempt gives way to the new one.
    QFile stale(folder.file(ProgramFiles::badServiceFile()));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    for (int run = 0; run < 2; ++run) {
        TDM dm(folder.path());
        ScriptedMessenger messenger;
        QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);
        QVERIFY(!QFile::exists(pending));
        // No .OLD appears, since the current service file was never replaced.
        QVERIFY(!QFile::exists(folder.file(ProgramFiles::oldServiceFile())));
        QCOMPARE(dm.referenceVersion(), DatabaseCreator::referenceVersion());
        if (run == 0) {
            QCOMPARE(messenger.texts(),
                     QStringList{QStringLiteral("Обновление сервисной базы данных «2TP_SERVICE.FDB.new» повреждено и не "
                                                "установлено. Файл переименован в «2TP_SERVICE.FDB.bad». Программа "
                                                "продолжает работу с прежней сервисной базой данных.")});
            QCOMPARE(messenger.entries().first().title, QStringLiteral("Внимание"));
        } else {
            QVERIFY(messenger.texts().isEmpty()); // said once; the next start is quiet
        }
    }
    // Kept for a look at what went wrong (the engine's open test may touch its header, not its size).
    QCOMPARE(QFileInfo(folder.file(ProgramFiles::badServiceFile())).size(), pendingSize);
}

// Each database file is either deleted or replaced by 8192 bytes of 'x'; every case ends in
// ConnectionFailed with one error message.
void TestStorage::connectRefusesMissingOrBrokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("broken"); // false: missing
    QTest::newRow("working missing") << ProgramFiles::dataFile() << false;
    QTest::newRow("service missing") << ProgramFiles::serviceFile() << false;
    QTest::newRow("working not a database") << ProgramFiles::dataFile() << true;
    QTest::newRow("service not a database") << ProgramFiles::serviceFile() << true;
}

void TestStorage::connectRefusesMissingOrBrokenFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, broken);
    TestFolder folder;
    // Removal must succeed, which also proves the folder created the file.
    QVERIFY(QFile::remove(folder.file(file)));
    if (broken) {
        QFile f(folder.file(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    TDM dm(folder.path());
    ScriptedMessenger messenger;
    QCOMPARE(connectToBase(dm, messenger), ConnectState::ConnectionFailed);
    QCOMPARE(messenger.texts(), QStringList{kConnectionFailed});
    QCOMPARE(messenger.entries().first().title, QStringLiteral("Ошибка"));
    // A failed connect leaves neither database open.
    QVERIFY(!dm.isOpen());
}

void TestStorage::connectRefusesMissingTables_data()
{
    QTest::addColumn<QStringList>("dropWorking");
    QTest::addColumn<QStringList>("dropService");
    QTest::addColumn<QString>("expected");
    // With both broken, only the working database is examined.
    QTest::newRow("Years missing") << QStringList{QStringLiteral("YEARS")} << QStringList{QStringLiteral("OKOGU")}
                                   << kWorkingTablesMissing;
    QTest::newRow("quarters missing") << QStringList{QStringLiteral("2TP_QUARTERS")} << QStringList{} << kWorkingTablesMissing;
    QTest::newRow("OKOGU missing") << QStringList{} << QStringList{QStringLiteral("OKOGU")} << kServiceTablesMissing;
    QTest::newRow("DirGarbage missing") << QStringList{} << QStringList{QStringLiteral("DIRGARBAGE")} << kServiceTablesMissing;
    // Read by the start-up itself: refused in Russian, never with the engine's "Table unknown".
    QTest::newRow("FILES missing") << QStringList{QStringLiteral("FILES")} << QStringList{} << kWorkingTablesMissing;
    QTest::newRow("SERVICE_TABLE missing") << QStringList{} << QStringList{QStringLiteral("SERVICE_TABLE")}
                                           << kServiceTablesMissing;
}

// Drops the listed tables with one alter per database, then expects TablesMissing, the single
// matching message, and both databases closed.
void TestStorage::connectRefusesMissingTables()
{
    QFETCH(QStringList, dropWorking);
    QFETCH(QStringList, dropService);
    QFETCH(QString, expected);
    TestFolder folder;
    QStringList drops;
    for (const QString &t : dropWorking)
        drops << QStringLiteral("drop table \"%1\"").arg(t);
    // alter runs even with an empty list, opening that database and changing nothing.
    alter(folder, false, drops);
    drops.clear();
    for (const QString &t : dropService)
        drops << QStringLiteral("drop table \"%1\"").arg(t);
    alter(folder, true, drops);

    TDM dm(folder.path());
    ScriptedMessenger messenger;
    QCOMPARE(connectToBase(dm, messenger), ConnectState::TablesMissing);
    QCOMPARE(messenger.texts(), QStringList{expected});
    QVERIFY(!dm.isWorkingOpen());
    QVERIFY(!dm.isServiceOpen());
}

// While this test's TDM holds the databases after connect, the command-line tool run on the same
// folder must exit with code 1 and print Sql::lockedText on stderr.
void TestStorage::secondProcessIsToldInRussian()
{
    TestFolder folder;
    TDM dm(folder.path());
    ScriptedMessenger messenger;
    QCOMPARE(connectToBase(dm, messenger), ConnectState::Connected);

    QProcess cli;
    cli.start(TestFolder::cliPath(), {QStringLiteral("--dir"), folder.path(), QStringLiteral("orgs")});
    // Allows up to 60 seconds for the tool to finish.
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()).trimmed(), Sql::lockedText());
}

// A committed inner Transaction joins the outer one, so a later failure undoes both inserts; a
// lone Transaction afterwards commits for real.
void TestStorage::transactionRollsBackUnlessCommitted()
{
    TestFolder folder;
    TDM dm(folder.path());
    dm.openWorking();
    const QSqlDatabase db = dm.working();
    try {
        Transaction outer(db);
        Sql::exec(db, QStringLiteral("insert into Organizations (NAME) values ('a')"));
        {
            Transaction inner(db);
            Sql::exec(db, QStringLiteral("insert into Organizations (NAME) values ('b')"));
            inner.commit(); // joins the outer one: nothing is final yet
        }
        // A column that does not exist makes exec throw DbError, so outer.commit is never reached.
        Sql::exec(db, QStringLiteral("insert into Organizations (NO_SUCH_COLUMN) values ('c')"));
        outer.commit();
        // Reached only if the bad insert did not throw.
        QFAIL("the bad statement must throw");
    } catch (const DbError &) {
    }
    // Neither 'a' nor 'b' survives: outer left its scope uncommitted and rolled back.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from Organizations")).toInt(), 0);
    {
        Transaction t(db);
        Sql::exec(db, QStringLiteral("insert into Organizations (NAME) values ('kept')"));
        t.commit();
    }
    // Only the row of the lone committed Transaction is counted.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from Organizations")).toInt(), 1);
}

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
