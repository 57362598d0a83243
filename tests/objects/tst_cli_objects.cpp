/*
 * Runs the command-line tool as a child process on a folder prepared by YearFixture, checking its
 * exit code, its tab-separated output and its error text. CliObjects closes the fixture's
 * connection, then starts one process per command with "--dir" and the folder. The tests here
 * observe these exit codes: 0 for success, 1 for a refusal with a message followed by a blank
 * line, 2 for rejected arguments, and 3 when a question needs "--yes". The cases cover objects,
 * the flags of objects of negative impact, building the annual report, carry-over, clearing and
 * moving rows, and bad input.
 */
#include "YearFixture.h"

#include <QProcess>

namespace {

// The -1 default stays when the process does not finish in time, so later comparisons fail instead
// of reading stale output.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

class CliObjects
{
public:
    // Fills the folder in-process, then hands it to the command line (one process per database at a time).
    explicit CliObjects(YearFixture &f) : m_folder(f.folder->path()) { f.dm->close(); }

    // Prepends "--dir" and the folder to the given arguments and waits up to 120 seconds; on
    // timeout it returns a default Run.
    Run operator()(std::initializer_list<const char *> args) const
    {
        QStringList list{QStringLiteral("--dir"), m_folder};
        for (const char *a : args)
            list << QString::fromUtf8(a);
        QProcess p;
        p.start(TestFolder::cliPath(), list);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private:
    QString m_folder;
};

} // namespace

class TestCliObjects : public QObject
{
    Q_OBJECT

private slots:
    void objectsOfAYear();
    void objectsOfNegativeImpact();
    void buildAnnual();
    void carryOverAndClear();
    void badInput_data();
    void badInput();
};

// object-add prints the new id, and ids are counted from 1 in this fresh folder.
void TestCliObjects::objectsOfAYear()
{
    YearFixture f;
    CliObjects cli(f);
    const Run added = cli({"object-add", "1", "Цех «О'Нил»"});
    QCOMPARE(added.code, 0);
    QCOMPARE(added.out, QStringLiteral("1\n"));
    QCOMPARE(cli({"object-add", "1", "Склад"}).out, QStringLiteral("2\n"));
    // object-set takes COLUMN=value pairs whose column names are accepted in either case; "OKTMO="
    // stores an empty value, shown as an empty field.
    QCOMPARE(cli({"object-set", "1", "address=ул. 'Мира'", "OKATO=70401", "OKTMO="}).code, 0);
    QCOMPARE(cli({"objects", "1"}).out,
             QStringLiteral("id\tname\taddress\tokato\toktmo\tidp\n1\tЦех «О'Нил»\tул. 'Мира'\t70401\t\t\n2\tСклад\t\t\t\t\n"));

    // A name of spaces only is refused with code 1.
    const Run blank = cli({"object-set", "1", "NAME=  "});
    QCOMPARE(blank.code, 1);
    QCOMPARE(blank.err, QStringLiteral("Название объекта не может быть пустым.\n\n"));

    // Deleting needs confirmation: without "--yes" the question goes to stderr with code 3, and
    // nothing is removed until "--yes" is given.
    const Run declined = cli({"object-delete", "2"});
    QCOMPARE(declined.code, 3);
    QVERIFY(declined.err.startsWith(QStringLiteral("У выбранного объекта негативного воздействия")));
    QCOMPARE(cli({"--yes", "object-delete", "2"}).code, 0);
    // The header plus one remaining object gives two newlines.
    QCOMPARE(cli({"objects", "1"}).out.count(QLatin1Char('\n')), 2);
}

void TestCliObjects::objectsOfNegativeImpact()
{
    YearFixture f;
    const int id = f.objectNv(2, 7, QStringLiteral("Цех"), QStringLiteral("адрес"));
    // The statement has no where clause, so every row of ObjectsNV gets these flags.
    Sql::exec(f.db(), QStringLiteral("update ObjectsNV set IMPORT = 'T', ISUSED = 'F', ISINACTIVE = 'T', ISSTORAGE = 'F', ISBURIAL = 'T', "
                                     "ISOTHERSTORAGE = 'F', ISOTHERBURIAL = 'T', ISOWNSTORAGE = 'F', ISOWNBURIAL = 'F'"));
    CliObjects cli(f);
    const QString header = QStringLiteral("id\tid_nv\tnamenv\tname\taddress\timport\tisused\tisinactive\tisstorage\tisburial\t"
                                          "isotherstorage\tisotherburial\tisownstorage\tisownburial\n");
    // The arguments are year and quarter; the object is in quarter 2, so quarter 1 lists only the
    // header.
    QCOMPARE(cli({"objectsnv", "1", "1"}).out, header);
    QCOMPARE(cli({"objectsnv", "1", "2"}).out, header + QStringLiteral("%1\t7\tЦех\tЦех\tадрес\tT\tF\tT\tF\tT\tF\tT\tF\tF\n").arg(id));
    // Clicks left to right with the rules: ISUSED clears ISINACTIVE; clearing ISOTHERBURIAL moves the mark to ISOWNSTORAGE.
    QCOMPARE(cli({"objectnv-set", QByteArray::number(id).constData(), "ISUSED=T", "isotherburial=F", "IMPORT=T"}).code, 0);
    // Of the columns from import on, only isused, isinactive, isotherburial and isownstorage
    // changed; IMPORT=T kept the existing T.
    QCOMPARE(cli({"objectsnv", "1", "2"}).out, header + QStringLiteral("%1\t7\tЦех\tЦех\tадрес\tT\tT\tF\tF\tT\tF\tF\tT\tF\n").arg(id));
}

// Quarter rows for two objects in quarters 1 and 2, with graph 2 values 1.0 and 2.0, plus an empty
// 2018 year to show refusal.
void TestCliObjects::buildAnnual()
{
    YearFixture f;
    const int a = f.objectNv(1, 1, QStringLiteral("Цех"), QStringLiteral("адрес"));
    const int b = f.objectNv(1, 2, QStringLiteral("Склад"), QStringLiteral("адрес"));
    f.quarterRow(1, a, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 1.0}});
    f.quarterRow(2, b, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}});
    const int empty = f.addYear(2018);
    CliObjects cli(f);

    const Run declined = cli({"build-annual", "1"});
    QCOMPARE(declined.code, 3);
    QCOMPARE(declined.err, QStringLiteral("Новые данные заменят уже имеющиеся за выбранный отчетный период. Продолжить?\n\n"));

    // Without "--split" the year gets a single object named after the organization.
    const Run whole = cli({"--yes", "build-annual", "1"});
    QCOMPARE(whole.code, 0);
    QVERIFY(whole.out.isEmpty());
    QCOMPARE(cli({"objects", "1"}).out, QStringLiteral("id\tname\taddress\tokato\toktmo\tidp\n1\tРомашка О'Нил\t\t\t\t\n"));

    // With "--split" the single object is replaced by one object per object of negative impact,
    // with new ids 2 and 3.
    QCOMPARE(cli({"--yes", "build-annual", "1", "--split"}).code, 0);
    QCOMPARE(cli({"objects", "1"}).out, QStringLiteral("id\tname\taddress\tokato\toktmo\tidp\n2\tЦех\tадрес\t\t\t\n3\tСклад\tадрес\t\t\t\n"));

    // The built rows as the waste commands list them: object, name, code, class, graphs 1..15.
    const QStringList rows = cli({"rows", "1", "--object", "0"}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    // section drops the leading row id, so each row starts with the object id, then graph 1 = 0
    // and graph 2 carried from its quarter.
    QVERIFY2(rows.at(1).section(QLatin1Char('\t'), 1).startsWith(QStringLiteral("2\tОтход\t4110\t4\t0\t1\t")), qPrintable(rows.at(1)));
    QVERIFY2(rows.at(2).section(QLatin1Char('\t'), 1).startsWith(QStringLiteral("3\tОтход\t4110\t4\t0\t2\t")), qPrintable(rows.at(2)));
    // The last field is graph 15, which is 2 for the row whose graph 2 is 2.
    QVERIFY(rows.at(2).endsWith(QStringLiteral("\t2")));

    const Run nothing = cli({"--yes", "build-annual", QByteArray::number(empty).constData()});
    QCOMPARE(nothing.code, 1);
    QCOMPARE(nothing.err, QStringLiteral("В квартальных таблицах отсутствуют данные для формирования годового отчета.\n\n"));
}

// The previous year holds two matching 4110/4 rows (2.0 and 3.0), so the current row always needs
// a choice.
void TestCliObjects::carryOverAndClear()
{
    YearFixture f;
    const int prev = f.addYear(2016);
    const int c1 = f.annualRow(prev, 0, QStringLiteral("4110"), 4, {{15, 2.0}});
    f.annualRow(prev, 0, QStringLiteral("4110"), 4, {{15, 3.0}});
    Q_UNUSED(c1);
    const int object = f.object(f.yearId, QStringLiteral("A"));
    const int row = f.annualRow(f.yearId, object, QStringLiteral("4110"), 4, {});
    // Opens its own connection on the folder after the CLI process has exited and reads
    // GARBAGEONSTARTPERIOD, the column behind graph 1.
    auto graph1 = [&]() {
        TDM dm(f.folder->path());
        dm.openWorking();
        return Sql::scalar(dm.working(), QStringLiteral("select GARBAGEONSTARTPERIOD from \"2TP\" where \"_ID_2TP\" = ?"), {row}).toDouble();
    };
    CliObjects cli(f);
    // The default choice skips, so graph 1 stays 0.0 even with "--yes".
    QCOMPARE(cli({"--yes", "carry-over", "1"}).code, 0); // --choose skip by default
    QCOMPARE(graph1(), 0.0);
    // "--choose first" takes the first candidate, 2.0.
    QCOMPARE(cli({"--yes", "carry-over", "1", "--object", "1", "--choose", "first"}).code, 0);
    QCOMPARE(graph1(), 2.0);
    // The 2016 year has no year before it, so the run is refused with code 1.
    const Run noPrevious = cli({"--yes", "carry-over", QByteArray::number(prev).constData()});
    QCOMPARE(noPrevious.code, 1);
    QCOMPARE(noPrevious.err, QStringLiteral("Данные по предыдущему году отсутствуют.\n\n"));

    QCOMPARE(cli({"annual-clear", "1"}).code, 3);
    QCOMPARE(cli({"--yes", "annual-clear", "1"}).code, 0);
    // The row is reported as not found after annual-clear, so clearing removed it.
    QCOMPARE(cli({"--yes", "row-move", QByteArray::number(row).constData(), "1"}).err,
             QStringLiteral("Запись с кодом %1 не найдена.\n\n").arg(row));
}

// Expected exit code and stderr text for each argument list; an empty message only requires stderr
// to be non-empty.
void TestCliObjects::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    auto l = [](std::initializer_list<const char *> a) {
        QStringList out;
        for (const char *s : a)
            out << QString::fromUtf8(s);
        return out;
    };
    // Quarter 5 is out of range and is rejected as a usage error (code 2).
    QTest::newRow("quarter 5") << l({"objectsnv", "1", "5"}) << 2 << QString();
    QTest::newRow("flag value") << l({"objectnv-set", "1", "ISUSED=1"}) << 2 << QString();
    QTest::newRow("unknown flag") << l({"objectnv-set", "1", "NAMENV=x"}) << 2 << QString();
    QTest::newRow("missing object of negative impact") << l({"objectnv-set", "77", "ISUSED=T"}) << 1
                                                        << QStringLiteral("Запись с кодом 77 не найдена.");
    QTest::newRow("object column") << l({"object-set", "1", "IDP=3"}) << 2 << QString();
    QTest::newRow("object year") << l({"object-set", "1", "ID_YEAR=3"}) << 2 << QString();
    QTest::newRow("missing object") << l({"object-delete", "77"}) << 1 << QStringLiteral("Запись с кодом 77 не найдена.");
    QTest::newRow("missing year") << l({"build-annual", "77"}) << 1 << QStringLiteral("Запись с кодом 77 не найдена.");
    QTest::newRow("choose what") << l({"carry-over", "1", "--choose", "last"}) << 2 << QString();
    // Object 2 is created under the 2016 year in badInput, while the command names year 1.
    QTest::newRow("object of another year") << l({"--yes", "carry-over", "1", "--object", "2"}) << 1
                                            << QStringLiteral("Объект 2 относится к другому отчетному году.");
    QTest::newRow("move to another year") << l({"row-move", "1", "2"}) << 1 << QStringLiteral("Объект 2 относится к другому отчетному году.");
}

// Builds object "A" in the fixture's year and object "B" in a 2016 year, which the messages expect
// as objects 1 and 2. The process is started directly because the arguments already form a
// QStringList.
void TestCliObjects::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    YearFixture f;
    f.object(f.yearId, QStringLiteral("A"));
    const int other = f.addYear(2016);
    f.object(other, QStringLiteral("B"));
    f.annualRow(f.yearId, 1, QStringLiteral("4110"), 4, {});
    const QString folder = f.folder->path();
    f.dm->close();
    QProcess p;
    p.start(TestFolder::cliPath(), QStringList{QStringLiteral("--dir"), folder} + args);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), code);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY(!err.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(err, message + QStringLiteral("\n\n"));
}

QTEST_GUILESS_MAIN(TestCliObjects)
#include "tst_cli_objects.moc"
