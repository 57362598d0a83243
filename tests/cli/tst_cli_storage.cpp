/*
 * Drives the command-line program through runCli against a folder and checks its storage commands
 * end to end. It covers init creating the two databases once, organizations, years and objects
 * listed back as tab-separated text, exit codes with their messages, questions answered by --yes,
 * and org-set and year-set saving fields by name. Each test uses its own folder: a bare
 * QTemporaryDir for init, a TestFolder elsewhere. Rows are built through earlier commands, so ids
 * start at 1 and later calls rely on those earlier ones. Exit 1 is a refusal with its message and
 * a blank line on stderr, 2 is bad usage, and 3 is a question left unanswered without --yes.
 */
#include "ProgramFiles.h"
#include "CliRun.h"
#include "TestFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCliStorage : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesOnceAndOthersNeedTheDatabases();
    void organizationsAndYearsRoundTrip();
    void exitCodes_data();
    void exitCodes();
    void questionsFollowYes();
    void orgSetSavesAsTheEditor();
    void yearSetTakesEditorFieldsAndBurialFigures();
};

void TestCliStorage::initCreatesOnceAndOthersNeedTheDatabases()
{
    QTemporaryDir dir;
    // Before init the folder has no databases, so orgs fails with exit 1 and the connection
    // message and does not create them.
    const CliRun before = runCli(dir.path(), {QStringLiteral("orgs")});
    QCOMPARE(before.code, 1);
    QCOMPARE(before.err.trimmed(),
             QStringLiteral("Не удалось установить соединение с базой данных. Проверьте правильность имени и типа файла."));

    QCOMPARE(runCli(dir.path(), {QStringLiteral("init")}).code, 0);
    const QDir d(dir.path());
    QVERIFY(d.exists(ProgramFiles::dataFile()));
    QVERIFY(d.exists(ProgramFiles::serviceFile()));
    const QFileInfo data(d.absoluteFilePath(ProgramFiles::dataFile()));
    // A second init must leave the data file alone; an unchanged modification time shows it was
    // neither recreated nor rewritten.
    const QDateTime modified = data.lastModified();
    QCOMPARE(runCli(dir.path(), {QStringLiteral("init")}).code, 0);
    QCOMPARE(QFileInfo(d.absoluteFilePath(ProgramFiles::dataFile())).lastModified(), modified);

    const CliRun empty = runCli(dir.path(), {QStringLiteral("orgs")});
    QCOMPARE(empty.code, 0);
    // A fresh database lists only the header line.
    QCOMPARE(empty.out, QStringLiteral("id\tname\n"));
}

void TestCliStorage::organizationsAndYearsRoundTrip()
{
    TestFolder folder;
    // The name holds a tab and a line break, and the listing shows each of them as a space.
    const CliRun added = runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("ООО \"Тест\"\tс табом\nи строкой")});
    QCOMPARE(added.code, 0);
    // org-add prints only the new id.
    QCOMPARE(added.out, QStringLiteral("1\n"));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("Второе")}).out, QStringLiteral("2\n"));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("orgs")}).out,
             QStringLiteral("id\tname\n1\tООО \"Тест\" с табом и строкой\n2\tВторое\n"));

    QCOMPARE(runCli(folder.path(), {QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2017")}).out, QStringLiteral("1\n"));
    // --no-copy still gives the next id. years then lists 2017 before 2016, which is the order of
    // their ids, not of the years.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2016"), QStringLiteral("--no-copy")}).out,
             QStringLiteral("2\n"));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("years"), QStringLiteral("1")}).out, QStringLiteral("id\tyear\n1\t2017\n2\t2016\n"));
    const CliRun objects = runCli(folder.path(), {QStringLiteral("objects"), QStringLiteral("1")});
    // After the years are added, one object with id 1 exists and every other column is empty.
    QCOMPARE(objects.out, QStringLiteral("id\tname\taddress\tokato\toktmo\tidp\n1\t\t\t\t\t\n"));
}

void TestCliStorage::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 2 << QString();
    QTest::newRow("malformed id") << QStringList{QStringLiteral("years"), QStringLiteral("x")} << 2 << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("orgs"), QStringLiteral("--fast")} << 2 << QString();
    // Id 77 names no row, so the command is refused with exit 1 and the not-found message.
    QTest::newRow("missing org") << QStringList{QStringLiteral("years"), QStringLiteral("77")} << 1
                                 << QStringLiteral("Запись с кодом 77 не найдена.");
    QTest::newRow("missing year") << QStringList{QStringLiteral("year-delete"), QStringLiteral("77")} << 1
                                  << QStringLiteral("Запись с кодом 77 не найдена.");
    QTest::newRow("year out of range") << QStringList{QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2004")} << 1
                                       << QStringLiteral("Указанный год выходит за границы допустимого диапазона [2005-2050]");
    // Malformed values are bad usage, not a refusal of the year.
    QTest::newRow("year with a letter") << QStringList{QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("20l6")} << 2
                                        << QString();
    // A leading blank is not trimmed away; it makes the value malformed.
    QTest::newRow("year with a blank") << QStringList{QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral(" 2017")} << 2
                                       << QString();
    // Twenty digits do not fit a number, and seven digits exceed the field; both count as bad
    // usage.
    QTest::newRow("index beyond a number") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"),
                                                          QStringLiteral("ADDJ_INDEX=12345678901234567890")}
                                           << 2 << QString();
    QTest::newRow("index longer than the field") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"),
                                                                QStringLiteral("ADDJ_INDEX=1234567")}
                                                 << 2 << QString();
    // A name of blanks only counts as empty and is refused with exit 1.
    QTest::newRow("name of blanks") << QStringList{QStringLiteral("org-add"), QStringLiteral("   ")} << 1
                                    << QStringLiteral("Поле {Наименование организации} не может быть пустым.");
    // 2016 was already added for organization 1 by the setup in exitCodes.
    QTest::newRow("year twice") << QStringList{QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2016")} << 1
                                << QStringLiteral("Указанный год уже есть в списках для данной организации");
    QTest::newRow("key column") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("_ID_ORG=5")} << 2
                                << QString();
    // Lower case still names the owner column, which year-set refuses as bad usage.
    QTest::newRow("owner column") << QStringList{QStringLiteral("year-set"), QStringLiteral("1"), QStringLiteral("id_org=5")} << 2
                                  << QString();
    QTest::newRow("unknown column") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("COLOUR=red")} << 2
                                    << QString();
    QTest::newRow("bad flag") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("FINDIVID=yes")} << 2
                              << QString();
    QTest::newRow("bad date") << QStringList{QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("REG_DATE=31.02.2016")} << 2
                              << QString();
    QTest::newRow("bad index") << QStringList{QStringLiteral("year-set"), QStringLiteral("1"), QStringLiteral("ADDJ_INDEX=30 000")} << 2
                               << QString();
    // The value mixes comma and point, so it is not taken as a number.
    QTest::newRow("bad number") << QStringList{QStringLiteral("year-set"), QStringLiteral("1"), QStringLiteral("AREAOFBURIALOBJETS=1,5.2")}
                                << 2 << QString();
}

void TestCliStorage::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestFolder folder;
    // Every row runs with organization 1 and its year 2016 in place, which the not-found and
    // duplicate rows depend on.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("Org")}).code, 0);
    QCOMPARE(runCli(folder.path(), {QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2016")}).code, 0);
    const CliRun r = runCli(folder.path(), args);
    QCOMPARE(r.code, code);
    // A failure of any kind writes nothing to stdout.
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    // Rows with an empty message only check that stderr is not empty.
    if (!message.isEmpty())
        QCOMPARE(r.err, message + QStringLiteral("\n\n"));
}

void TestCliStorage::questionsFollowYes()
{
    TestFolder folder;
    runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("Org")});
    runCli(folder.path(), {QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2016")});

    // Without --yes the question goes to stderr with exit 3. The year stays, because the following
    // --yes run succeeds where a missing id would exit 1.
    const CliRun declined = runCli(folder.path(), {QStringLiteral("year-delete"), QStringLiteral("1")});
    QCOMPARE(declined.code, 3);
    QCOMPARE(declined.err, QStringLiteral("Удалить данные выбранного года?\n\n"));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("--yes"), QStringLiteral("year-delete"), QStringLiteral("1")}).code, 0);
    QCOMPARE(runCli(folder.path(), {QStringLiteral("years"), QStringLiteral("1")}).out, QStringLiteral("id\tyear\n"));

    // Deleting an organization asks the same way.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("org-delete"), QStringLiteral("1")}).code, 3);
    QCOMPARE(runCli(folder.path(), {QStringLiteral("--yes"), QStringLiteral("org-delete"), QStringLiteral("1")}).code, 0);
    QCOMPARE(runCli(folder.path(), {QStringLiteral("orgs")}).out, QStringLiteral("id\tname\n"));
}

void TestCliStorage::orgSetSavesAsTheEditor()
{
    TestFolder folder;
    runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("Org")});
    // Field names are matched whatever their case (sname next to INN). A complete set saves
    // without a question and prints nothing.
    const QStringList complete{QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("sname=Орг"),
                               QStringLiteral("INN=7707083893"), QStringLiteral("KPP=773601001"),
                               QStringLiteral("ADDJ_INDEX=101000"), QStringLiteral("ADDRESS=Москва"),
                               QStringLiteral("ADDJ_STREET=Вавилова, 19"), QStringLiteral("OKOGU=1500010")};
    const CliRun saved = runCli(folder.path(), complete);
    QCOMPARE(saved.code, 0);
    QVERIFY(saved.out.isEmpty());

    // INN=123 fails a check, so the run lists the errors and asks with exit 3; with --yes the same
    // value is saved.
    const CliRun declined = runCli(folder.path(), {QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("INN=123")});
    QCOMPARE(declined.code, 3);
    QVERIFY(declined.err.startsWith(QStringLiteral("Обнаружены следующие ошибки:\nПоле {ИНН организации}: некорректное значение\n")));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("--yes"), QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("INN=123")}).code, 0);

    // A blank name is refused outright with exit 1, not asked about, and the stored name stays
    // Org.
    const CliRun refused = runCli(folder.path(), {QStringLiteral("org-set"), QStringLiteral("1"), QStringLiteral("NAME=  ")});
    QCOMPARE(refused.code, 1);
    QCOMPARE(refused.err, QStringLiteral("Поле {Наименование организации} не может быть пустым.\n\n"));
    QCOMPARE(runCli(folder.path(), {QStringLiteral("orgs")}).out, QStringLiteral("id\tname\n1\tOrg\n"));
}

void TestCliStorage::yearSetTakesEditorFieldsAndBurialFigures()
{
    TestFolder folder;
    runCli(folder.path(), {QStringLiteral("org-add"), QStringLiteral("Org")});
    runCli(folder.path(), {QStringLiteral("year-add"), QStringLiteral("1"), QStringLiteral("2016")});
    // Burial figures alone ask nothing.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("year-set"), QStringLiteral("1"), QStringLiteral("NUMBEROFBURIALOBJECTS=2"),
                                 QStringLiteral("AreaOfBurialObjets=1,25")})
                 .code,
             0);
    // Editor fields ask about the gaps; No leaves the year as it was.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("year-set"), QStringLiteral("1"), QStringLiteral("ROSPRIR=УРПН по Тульской области")}).code, 3);
    // Mixed-case field names are accepted here as well. With --yes, the editor field and a date in
    // day.month.year form save together.
    QCOMPARE(runCli(folder.path(), {QStringLiteral("--yes"), QStringLiteral("year-set"), QStringLiteral("1"),
                                 QStringLiteral("ROSPRIR=УРПН по Тульской области"), QStringLiteral("DOCUMENTDATE=20.01.2017")})
                 .code,
             0);
}

QTEST_GUILESS_MAIN(TestCliStorage)
#include "tst_cli_storage.moc"
