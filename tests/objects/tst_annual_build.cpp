/*
 * Tests the building of a year's annual table from its quarterly rows, plus clearing the annual
 * table, moving an annual row and the program's rounding. Each test fills a YearFixture with
 * objects and quarterly rows. It then runs AnnualBuild::build with a ScriptedMessenger that
 * answers the replace and split questions. The annual() and objects() helpers print the resulting
 * tables as sorted strings, so each expected value reads like the table it describes. Refusals,
 * cancels and database failures must leave the previous annual table and objects as they were.
 */
#include "AnnualBuild.h"
#include "AnnualClear.h"
#include "ObjectOps.h"
#include "QuarterSums.h"
#include "RowMove.h"
#include "ScriptedMessenger.h"
#include "YearFixture.h"

#include <QLocale>
#include <QRandomGenerator>

namespace {

using G = YearFixture::Graphs;

// Annual rows of the year as "object|name|code|class|g2=… g15=…" (graphs that are not zero, NULL as "null"),
// sorted, so a case reads as the table it expects.
QStringList annual(const YearFixture &f)
{
    // Column 0 is the object name ('?' when the row's object is missing), columns 1 to 3 are name,
    // code and class, and graph g follows at index 3 + g.
    QStringList out;
    QSqlQuery q = Sql::exec(f.db(),
                            QStringLiteral("select coalesce(o.NAME, '?'), t.NAME, t.FKKO, t.DANGERCLASS, %1 from \"2TP\" t "
                                           "left join OBJECTS o on o.\"_ID_OBJECT\" = t.ID_OBJECT where t.ID_YEAR = ?")
                                .arg(QStringLiteral("t.") + WasteGraph::columns().join(QStringLiteral(", t."))),
                            {f.yearId});
    while (q.next()) {
        QStringList graphs;
        for (int g = 1; g <= WasteGraph::Count; ++g) {
            const QVariant v = q.value(3 + g);
            if (v.isNull())
                graphs << QStringLiteral("g%1=null").arg(g);
            else if (v.toDouble() != 0)
                graphs << QStringLiteral("g%1=%2").arg(g).arg(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        }
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           graphs.join(QLatin1Char(' '))}
                   .join(QLatin1Char('|'));
    }
    // Sorting makes the result independent of the order in which the engine returns rows.
    out.sort();
    return out;
}

// Objects of the year as 'name|address|okato|oktmo|idp', with a null idp written 'null', sorted.
QStringList objects(const YearFixture &f)
{
    QStringList out;
    for (const YearObject &o : ObjectOps::list(*f.dm, f.yearId))
        out << QStringList{o.name, o.address, o.okato, o.oktmo, o.idp.isNull() ? QStringLiteral("null") : o.idp.toString()}.join(
            QLatin1Char('|'));
    out.sort();
    return out;
}

} // namespace

class TestAnnualBuild : public QObject
{
    Q_OBJECT

private slots:
    void refusalsChangeNothing();
    void oneObjectOfNegativeImpactAsksNothing();
    void rowsWithoutObjectGoToTheOrganization_data();
    void rowsWithoutObjectGoToTheOrganization();
    void twoObjects_data();
    void twoObjects();
    void manualInputCollectsRowsWithoutObject();
    void sameWasteOverFourQuartersAndNames();
    void sameNameAndAddressInTwoQuartersIsOneObject();
    void nullQuantitiesCountAsNothing();
    void sumsRoundAsTheEngine();
    void failureKeepsThePreviousTable_data();
    void failureKeepsThePreviousTable();

    void clearTakesEveryObjectsRows();
    void moveRow();
};

void TestAnnualBuild::refusalsChangeNothing()
{
    YearFixture f;
    ScriptedMessenger m;
    // Year -1 is refused with a warning before anything is read.
    QCOMPARE(AnnualBuild::build(*f.dm, m, -1).outcome, AnnualBuild::Outcome::NoYear);
    QCOMPARE(m.lastText(), QStringLiteral("Не выбран год отчетности."));
    QCOMPARE(m.entries().last().icon, Messenger::Icon::Warning);

    const int old = f.object(f.yearId, QStringLiteral("Старый"));
    // An earlier annual table exists; the checks below show each refusal leaves it untouched.
    f.annualRow(f.yearId, old, QStringLiteral("1"), 4, {{2, 1.0}});
    // With no quarterly rows the build refuses with an error.
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId).outcome, AnnualBuild::Outcome::NoQuarterlyRows);
    QCOMPARE(m.lastText(), AnnualBuild::noDataText());
    QCOMPARE(m.entries().last().icon, Messenger::Icon::Error);

    f.quarterRow(1, 0, QStringLiteral("2"), QStringLiteral("Новый"), 4, {{2, 5.0}});
    // Answering no to the replace question cancels before anything is written.
    m.script({false});
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId).outcome, AnnualBuild::Outcome::Cancelled);
    QCOMPARE(m.lastText(), AnnualBuild::replaceQuestion());
    QCOMPARE(objects(f), QStringList{QStringLiteral("Старый||||null")});
    QCOMPARE(annual(f), QStringList{QStringLiteral("Старый|отход|1|4|g2=1")});

    // "Отмена" of the progress while the rows are written: the replacement is rolled back.
    m.script({true});
    // A progress callback that always returns false; Split::Ask is passed explicitly because the
    // callback comes after it.
    const auto stop = [](int, int) { return false; };
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId, AnnualBuild::Split::Ask, stop).outcome, AnnualBuild::Outcome::Cancelled);
    QCOMPARE(objects(f), QStringList{QStringLiteral("Старый||||null")});
    QCOMPARE(annual(f), QStringList{QStringLiteral("Старый|отход|1|4|g2=1")});
}

void TestAnnualBuild::oneObjectOfNegativeImpactAsksNothing()
{
    YearFixture f;
    // Both quarterly objects carry ID_NV 17 and the same name and address, so they make one object
    // whose idp is 17; the quotes check that texts are stored as given.
    const int q1 = f.objectNv(1, 17, QStringLiteral("Цех «О'Нил»"), QStringLiteral("ул. 'Заводская'"));
    const int q3 = f.objectNv(3, 17, QStringLiteral("Цех «О'Нил»"), QStringLiteral("ул. 'Заводская'"));
    f.quarterRow(1, q1, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 1.5}, {8, 0.5}});
    f.quarterRow(3, q3, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}});
    // An object made by hand disappears with the replacement.
    f.object(f.yearId, QStringLiteral("Сделан вручную"));
    ScriptedMessenger m(true);
    const AnnualBuild::Result r = AnnualBuild::build(*f.dm, m, f.yearId);
    QCOMPARE(r.outcome, AnnualBuild::Outcome::Built);
    QCOMPARE(m.texts(), QStringList{AnnualBuild::replaceQuestion()});
    QCOMPARE(m.statuses(), QStringList{AnnualBuild::doneStatus()});
    QCOMPARE(objects(f), QStringList{QStringLiteral("Цех «О'Нил»|ул. 'Заводская'|||17")});
    // g2 = 1.5 + 2.0 = 3.5, and the expected g15 of 3 fits g1 + g2 − g7 − g12 = 0 + 3.5 − 0.5 − 0.
    QCOMPARE(annual(f), QStringList{QStringLiteral("Цех «О'Нил»|Отход|4110|4|g2=3.5 g7=0.5 g8=0.5 g15=3")});
}

void TestAnnualBuild::rowsWithoutObjectGoToTheOrganization_data()
{
    // index is a QVariant so that a null year index can be passed; expected is the address the
    // organization's object should get.
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("expected");
    QTest::newRow("year address") << QVariant(300000LL) << QStringLiteral("г. Тула") << QStringLiteral("ул. Мира") << QStringLiteral("300000, г. Тула, ул. Мира");
    QTest::newRow("empty address") << QVariant() << QString() << QString() << QString();
}

void TestAnnualBuild::rowsWithoutObjectGoToTheOrganization()
{
    QFETCH(QVariant, index);
    QFETCH(QString, address);
    QFETCH(QString, street);
    QFETCH(QString, expected);
    YearFixture f;
    // A null index is bound as a null of type LongLong.
    Sql::exec(f.db(), QStringLiteral("update Years set ADDJ_INDEX = ?, ADDRESS = ?, ADDJ_STREET = ?, OKATO = '70401' where \"_ID_YEAR\" = ?"),
              {index.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : index, address, street, f.yearId});
    for (int q = 1; q <= 4; ++q)
        f.quarterRow(q, 0, QStringLiteral("7331"), QStringLiteral("Мусор"), 4, {{2, 0.25}});
    // Rows with object 0 all go to one object named after the organization's SNAME, which carries
    // the year's OKATO and address parts joined by ', '. The four quarters of 0.25 sum to g2 = 1.
    f.quarterRow(2, 0, QStringLiteral("4711"), QStringLiteral("Лампы"), 1, {{2, 0.01}, {9, 0.01}});
    ScriptedMessenger m(true);
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId).outcome, AnnualBuild::Outcome::Built);
    QCOMPARE(m.texts().size(), 1); // no split question
    QCOMPARE(objects(f), QStringList{QStringLiteral("Ромашка О'Нил|%1|70401||null").arg(expected)});
    QCOMPARE(annual(f), (QStringList{QStringLiteral("Ромашка О'Нил|Лампы|4711|1|g2=0.01 g7=0.01 g9=0.01"),
                                     QStringLiteral("Ромашка О'Нил|Мусор|7331|4|g2=1 g15=1")}));
}

void TestAnnualBuild::twoObjects_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("objects");
    QTest::addColumn<QStringList>("rows");
    // Without a split, every row goes to the organization's object and the 'Отход' rows of both
    // objects add up, 1 + 2 = 3. With a split, each quarterly object keeps its own rows.
    QTest::newRow("not split") << false << QStringList{QStringLiteral("Ромашка О'Нил||||null")}
                               << QStringList{QStringLiteral("Ромашка О'Нил|Отход|4110|4|g2=3 g15=3"),
                                              QStringLiteral("Ромашка О'Нил|Шлак|3110|5|g2=7 g15=7")};
    QTest::newRow("split") << true << QStringList{QStringLiteral("Котельная|адрес К|||null"), QStringLiteral("Цех|адрес Ц|||null")}
                           << QStringList{QStringLiteral("Котельная|Отход|4110|4|g2=2 g15=2"), QStringLiteral("Котельная|Шлак|3110|5|g2=7 g15=7"),
                                          QStringLiteral("Цех|Отход|4110|4|g2=1 g15=1")};
}

void TestAnnualBuild::twoObjects()
{
    QFETCH(bool, split);
    QFETCH(QStringList, objects);
    QFETCH(QStringList, rows);
    YearFixture f;
    const int a = f.objectNv(1, 1, QStringLiteral("Цех"), QStringLiteral("адрес Ц"));
    const int b = f.objectNv(1, 2, QStringLiteral("Котельная"), QStringLiteral("адрес К"));
    f.quarterRow(1, a, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 1.0}});
    f.quarterRow(1, b, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}});
    f.quarterRow(1, b, QStringLiteral("3110"), QStringLiteral("Шлак"), 5, {{2, 7.0}});

    ScriptedMessenger asked;
    // The first answer accepts the replacement, the second answers the split question.
    asked.script({true, split});
    const AnnualBuild::Result r = AnnualBuild::build(*f.dm, asked, f.yearId);
    QCOMPARE(r.split, split);
    QCOMPARE(asked.texts(), (QStringList{AnnualBuild::replaceQuestion(), AnnualBuild::splitQuestion()}));
    QCOMPARE(asked.entries().at(1).title, QStringLiteral("Сообщение"));
    // The local QStringList named objects hides the helper function, hence the global-scope
    // qualifier.
    QCOMPARE(::objects(f), objects);
    QCOMPARE(annual(f), rows);

    // Decided beforehand (command line): the same outcome without the question, and a second build replaces the first.
    ScriptedMessenger decided(true);
    AnnualBuild::build(*f.dm, decided, f.yearId, split ? AnnualBuild::Split::Yes : AnnualBuild::Split::No);
    QCOMPARE(decided.texts(), QStringList{AnnualBuild::replaceQuestion()});
    QCOMPARE(::objects(f), objects);
    QCOMPARE(annual(f), rows);
}

void TestAnnualBuild::manualInputCollectsRowsWithoutObject()
{
    YearFixture f;
    const int nv = f.objectNv(2, 5, QStringLiteral("Цех"), QStringLiteral("адрес"));
    // An object of year 2016 must not turn up among this year's objects.
    f.objectNv(2, 6, QStringLiteral("Другого года"), QStringLiteral("адрес"), f.addYear(2016));
    f.quarterRow(2, nv, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 1.0}});
    f.quarterRow(2, 0, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}});
    // No object at all, or one the year does not have: both are manual input rather than lost.
    f.quarterRow(3, QVariant(QMetaType(QMetaType::Int)), QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 4.0}});
    f.quarterRow(4, 9999, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 8.0}});
    ScriptedMessenger m(true);
    QCOMPARE(AnnualBuild::build(*f.dm, m, f.yearId).outcome, AnnualBuild::Outcome::Built);
    // Rows with object 0, NULL or 9999 gather under a manual-input object with idp 0: g2 = 2 + 4 +
    // 8 = 14.
    QCOMPARE(objects(f), (QStringList{QStringLiteral("Ручной ввод||||0"), QStringLiteral("Цех|адрес|||null")}));
    QCOMPARE(annual(f), (QStringList{QStringLiteral("Ручной ввод|Отход|4110|4|g2=14 g15=14"), QStringLiteral("Цех|Отход|4110|4|g2=1 g15=1")}));
}

void TestAnnualBuild::sameWasteOverFourQuartersAndNames()
{
    YearFixture f;
    // The four quarterly rows share name, code and class and merge; the two extra rows differ in
    // name or in class and stay separate.
    const double g2[] = {0.1, 0.2, 0.3, 0.0004};
    for (int q = 1; q <= 4; ++q)
        f.quarterRow(q, 0, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{1, 1.0}, {2, g2[q - 1]}, {8, 0.0002}, {14, 0.1}});
    f.quarterRow(1, 0, QStringLiteral("4110"), QStringLiteral("Отход иначе"), 4, {{2, 1.0}});
    f.quarterRow(1, 0, QStringLiteral("4110"), QStringLiteral("Отход"), 3, {{2, 1.0}});
    ScriptedMessenger m(true);
    // g1 = 4 × 1, g2 = 0.1 + 0.2 + 0.3 + 0.0004 = 0.6004 → 0.6, g8 = 4 × 0.0002 = 0.0008 → 0.001
    // and g14 = 4 × 0.1 = 0.4; then g15 = 4 + 0.6 − 0.001 − 0.4 = 4.199.
    AnnualBuild::build(*f.dm, m, f.yearId);
    // Graph 1 sums the quarters too; 7, 12 and 15 are the balance of the summed row, not sums of quarterly values.
    QCOMPARE(annual(f), (QStringList{QStringLiteral("Ромашка О'Нил|Отход иначе|4110|4|g2=1 g15=1"),
                                     QStringLiteral("Ромашка О'Нил|Отход|4110|3|g2=1 g15=1"),
                                     QStringLiteral("Ромашка О'Нил|Отход|4110|4|g1=4 g2=0.6 g7=0.001 g8=0.001 g12=0.4 g14=0.4 g15=4.199")}));
}

void TestAnnualBuild::sameNameAndAddressInTwoQuartersIsOneObject()
{
    YearFixture f;
    const int q1 = f.objectNv(1, 1, QStringLiteral("Цех"), QStringLiteral("адрес"));
    const int q2 = f.objectNv(2, 2, QStringLiteral("Цех"), QStringLiteral("адрес"));
    const int n1 = f.objectNv(1, 3, QStringLiteral("Склад"), QVariant());
    const int n2 = f.objectNv(2, 4, QStringLiteral("Склад"), QVariant());
    f.quarterRow(1, q1, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 1.0}});
    f.quarterRow(2, q2, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}});
    f.quarterRow(1, n1, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 4.0}});
    f.quarterRow(2, n2, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 8.0}});
    ScriptedMessenger m(true);
    // The split is forced so that only matching name and address can join the quarters; a NULL
    // address matches a NULL address.
    AnnualBuild::build(*f.dm, m, f.yearId, AnnualBuild::Split::Yes);
    QCOMPARE(objects(f), (QStringList{QStringLiteral("Склад||||null"), QStringLiteral("Цех|адрес|||null")}));
    // An object without address keeps its rows too.
    QCOMPARE(annual(f), (QStringList{QStringLiteral("Склад|Отход|4110|4|g2=12 g15=12"), QStringLiteral("Цех|Отход|4110|4|g2=3 g15=3")}));
}

void TestAnnualBuild::nullQuantitiesCountAsNothing()
{
    YearFixture f;
    // A graph that is NULL in every quarter stays NULL, while a NULL beside a number counts as 0:
    // g2 = NULL + 2 = 2 and g8 = 1 + NULL = 1.
    f.quarterRow(1, 0, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, QVariant()}, {3, QVariant()}, {8, 1.0}});
    f.quarterRow(2, 0, QStringLiteral("4110"), QStringLiteral("Отход"), 4, {{2, 2.0}, {3, QVariant()}, {8, QVariant()}});
    ScriptedMessenger m(true);
    AnnualBuild::build(*f.dm, m, f.yearId);
    const QString row = annual(f).value(0);
    QVERIFY2(row.contains(QStringLiteral("g2=2 g3=null")), qPrintable(row));
    QVERIFY2(row.endsWith(QStringLiteral("g7=1 g8=1 g15=1")), qPrintable(row));
}

void TestAnnualBuild::sumsRoundAsTheEngine()
{
    // The sums are formed in the program; their rounding must be the engine's round(x, 3) bit for bit.
    YearFixture f;
    // Fixed cases sit on or near the halfway point of the third decimal, with negatives, a large
    // value and a tiny one.
    QList<double> values{0.0625, 0.1875, 0.0005, -0.0005, 1.0005, 2.675, -249.1245, 123456789.0125, -0.00025, 0.1 + 0.2, 1e-9, 0};
    // A fixed seed keeps the generated values the same on every run.
    QRandomGenerator random(42);
    for (int i = 0; i < 3000; ++i) {
        double sum = 0;
        for (int q = 0; q < 4; ++q)
            sum += std::round((random.bounded(101000.0) - 1000.0) * 10000) / 10000;
        values << sum << (random.bounded(-4000, 4000) + 0.5) / 1000 << (random.bounded(10.0) - 5.0);
    }
    {
        // All 9012 rows (12 fixed plus 3 × 3000) are written in one transaction.
        Transaction t(f.db());
        QSqlQuery insert = Sql::prepare(f.db(), QStringLiteral("insert into \"2TP\" (ID_YEAR, GARBAGEFORPERIOD) values (?, ?)"));
        for (double v : values)
            Sql::run(insert, {f.yearId, v});
        t.commit();
    }
    QSqlQuery q = Sql::exec(f.db(), QStringLiteral("select GARBAGEFORPERIOD, round(GARBAGEFORPERIOD, 3) from \"2TP\""));
    int checked = 0;
    while (q.next()) {
        const double v = q.value(0).toDouble();
        // Exact equality is required; on failure the message prints the value, the program's
        // rounding and the engine's, each to 17 digits.
        QVERIFY2(QuarterSums::engineRound3(v) == q.value(1).toDouble(),
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(v, 0, 'g', 17).arg(QuarterSums::engineRound3(v), 0, 'g', 17)
                                .arg(q.value(1).toDouble(), 0, 'g', 17)));
        ++checked;
    }
    // The fixture starts with no annual rows, so every row read back is one inserted here.
    QCOMPARE(checked, int(values.size()));
}

void TestAnnualBuild::failureKeepsThePreviousTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("writing an object") << QStringLiteral("OBJECTS");
    QTest::newRow("writing an annual row") << QStringLiteral("2TP");
}

void TestAnnualBuild::failureKeepsThePreviousTable()
{
    QFETCH(QString, table);
    YearFixture f;
    const int old = f.object(f.yearId, QStringLiteral("Старый"));
    f.annualRow(f.yearId, old, QStringLiteral("1"), 4, {{2, 1.0}, {15, 1.0}});
    const int nv = f.objectNv(1, 1, QStringLiteral("Цех"), QStringLiteral("адрес"));
    // The name 'boom' makes failOn's trigger fire: on OBJECTS when the split writes this object,
    // and on 2TP when its row is written.
    const int boom = f.objectNv(1, 2, QStringLiteral("boom"), QStringLiteral("адрес"));
    f.quarterRow(1, nv, QStringLiteral("2"), QStringLiteral("Новый"), 4, {{2, 5.0}});
    f.quarterRow(1, boom, QStringLiteral("3"), QStringLiteral("boom"), 4, {{2, 5.0}});
    f.failOn(QStringLiteral("INSERT"), table);
    ScriptedMessenger m(true);
    // The build lets DbError through and reports no status, and the old object and row remain.
    QVERIFY_THROWS_EXCEPTION(DbError, AnnualBuild::build(*f.dm, m, f.yearId, AnnualBuild::Split::Yes));
    QVERIFY(m.statuses().isEmpty());
    QCOMPARE(objects(f), QStringList{QStringLiteral("Старый||||null")});
    QCOMPARE(annual(f), QStringList{QStringLiteral("Старый|отход|1|4|g2=1 g15=1")});
}

void TestAnnualBuild::clearTakesEveryObjectsRows()
{
    YearFixture f;
    const int a = f.object(f.yearId, QStringLiteral("A"));
    const int b = f.object(f.yearId, QStringLiteral("B"));
    const int other = f.addYear(2016);
    f.annualRow(f.yearId, a, QStringLiteral("1"), 4, {});
    f.annualRow(f.yearId, b, QStringLiteral("1"), 4, {});
    f.annualRow(other, f.object(other, QStringLiteral("C")), QStringLiteral("1"), 4, {});
    ScriptedMessenger m;
    // The first question is answered no, the second yes.
    m.script({false, true});
    QVERIFY(!AnnualClear::clear(*f.dm, m, f.yearId));
    QCOMPARE(f.count(QStringLiteral("select count(*) from \"2TP\"")), 3);
    QVERIFY(AnnualClear::clear(*f.dm, m, f.yearId));
    QCOMPARE(m.texts(), (QStringList{AnnualClear::question(), AnnualClear::question()}));
    QCOMPARE(f.count(QStringLiteral("select count(*) from \"2TP\" where ID_YEAR = ?"), {f.yearId}), 0);
    // Only the other year's row is left, and this year's two objects stay.
    QCOMPARE(f.count(QStringLiteral("select count(*) from \"2TP\"")), 1);
    QCOMPARE(ObjectOps::list(*f.dm, f.yearId).size(), 2);
    QVERIFY(!AnnualClear::clear(*f.dm, m, -1));
    QCOMPARE(m.lastText(), QStringLiteral("Не выбран год отчетности."));
}

void TestAnnualBuild::moveRow()
{
    YearFixture f;
    const int a = f.object(f.yearId, QStringLiteral("A"));
    const int b = f.object(f.yearId, QStringLiteral("B"));
    const int other = f.object(f.addYear(2016), QStringLiteral("C"));
    // Written by a statement, not yet balanced: the move posts it with the rules.
    const int row = f.annualRow(f.yearId, a, QStringLiteral("1"), 4, {{2, 0.0625}, {15, 99.0}});
    // The move posts the row: g2 of 0.0625 is stored as 0.062, and g15 follows it from 99 to
    // 0.062.
    QCOMPARE(RowMove::move(*f.dm, row, b), RowMove::Outcome::Moved);
    QCOMPARE(f.count(QStringLiteral("select ID_OBJECT from \"2TP\" where \"_ID_2TP\" = ?"), {row}), b);
    QCOMPARE(f.graph(row, 2).toDouble(), 0.062);
    QCOMPARE(f.graph(row, 15).toDouble(), 0.062);
    // Moving a row to the object it already has still reports Moved.
    QCOMPARE(RowMove::move(*f.dm, row, b), RowMove::Outcome::Moved);
    QCOMPARE(f.count(QStringLiteral("select ID_OBJECT from \"2TP\" where \"_ID_2TP\" = ?"), {row}), b);
    // Refusals: an object of another year, an object that does not exist, and a row that does not
    // exist. None of them changes the row's object, as the last check shows.
    QCOMPARE(RowMove::move(*f.dm, row, other), RowMove::Outcome::OtherYear);
    QCOMPARE(RowMove::move(*f.dm, row, 9999), RowMove::Outcome::NoObject);
    QCOMPARE(RowMove::move(*f.dm, 9999, a), RowMove::Outcome::NoRow);
    QCOMPARE(f.count(QStringLiteral("select ID_OBJECT from \"2TP\" where \"_ID_2TP\" = ?"), {row}), b);
}

QTEST_GUILESS_MAIN(TestAnnualBuild)
#include "tst_annual_build.moc"
