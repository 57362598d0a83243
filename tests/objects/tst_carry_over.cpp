/*
 * Tests CarryOver::run, which fills graph 1 of the chosen year's annual rows from graph 15 of
 * matching rows in the organization's previous year. It then recomputes graph 15 of each filled
 * row at once. Each test builds its databases with YearFixture and answers the confirmation
 * question through ScriptedMessenger. When several previous-year rows match one current row, a
 * RecordChooser picks among them. The cases cover refusals, matching by waste code and danger
 * class, chooser answers and greying, limiting the run to one object, a year recorded twice,
 * rollback on failure, and cancelling partway through.
 */
#include "CarryOver.h"
#include "RecordChooser.h"
#include "ScriptedMessenger.h"
#include "YearFixture.h"

namespace {

// Answers from a script (an index, or -1 for "Пропустить") and records what it was shown.
class ScriptedChooser : public RecordChooser
{
public:
    // Consumed front to back, one per choose call; once the list is empty every further call
    // answers -1, which means skip.
    QList<int> answers;
    // Snapshot of one choose call: the current row's id, the candidate ids in the order CarryOver
    // offered them, and the candidates already taken for earlier rows.
    struct Shown
    {
        int rowId;
        QList<int> candidates;
        QList<int> grey;
    };
    QList<Shown> shown;

    // Records what was offered, then returns the next scripted answer as an index into candidates,
    // so answer 0 picks the first candidate offered.
    std::optional<int> choose(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier) override
    {
        Shown s{current.id, {}, {}};
        for (const WasteRow &c : candidates) {
            s.candidates << c.id;
            if (chosenEarlier.contains(c.id))
                s.grey << c.id;
        }
        shown << s;
        const int answer = answers.isEmpty() ? -1 : answers.takeFirst();
        // A negative answer becomes std::nullopt, which run counts in Result::skipped rather than
        // Result::chosen.
        return answer < 0 ? std::nullopt : std::optional<int>(answer);
    }
};

} // namespace

class TestCarryOver : public QObject
{
    Q_OBJECT

private slots:
    void refusals();
    void matchingByCodeAndClass_data();
    void matchingByCodeAndClass();
    void chooserRowsArePostedWithTheRules();
    void objectViewFillsOnlyThatObject();
    void yearRecordedTwiceTakesTheFirst();
    void failureRollsBackTheWholeRun();
    void answersComeBeforeAnyWrite_data();
    void answersComeBeforeAnyWrite();
};

// Three refusals: no year selected, no previous year for this organization, and the user declining
// the question.
void TestCarryOver::refusals()
{
    YearFixture f;
    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    QCOMPARE(CarryOver::run(*f.dm, m, -1, 0, chooser).outcome, CarryOver::Outcome::NoYear);
    QCOMPARE(m.lastText(), QStringLiteral("Не выбран год отчетности."));
    // 2016 of another organization is not this one's previous year.
    const int otherOrg = Sql::scalar(f.db(), QStringLiteral("insert into Organizations (NAME) values ('x') returning \"_ID_ORG\"")).toInt();
    Sql::exec(f.db(), QStringLiteral("insert into Years (ID_ORG, \"YEAR\") values (?, 2016)"), {otherOrg});
    // The only 2016 row belongs to otherOrg, so the lookup is per organization and this case is
    // reported with an Information icon, not an error.
    QCOMPARE(CarryOver::run(*f.dm, m, f.yearId, 0, chooser).outcome, CarryOver::Outcome::NoPreviousYear);
    QCOMPARE(m.lastText(), CarryOver::noPreviousYearText());
    QCOMPARE(m.entries().last().icon, Messenger::Icon::Information);

    const int prev = f.addYear(2016);
    f.annualRow(prev, 0, QStringLiteral("4110"), 4, {{15, 5.0}});
    const int row = f.annualRow(f.yearId, 0, QStringLiteral("4110"), 4, {{1, 1.0}, {15, 1.0}});
    // The scripted false answers the carry-over question, so run stops before writing and graph 1
    // keeps its 1.0.
    m.script({false});
    QCOMPARE(CarryOver::run(*f.dm, m, f.yearId, 0, chooser).outcome, CarryOver::Outcome::Cancelled);
    QCOMPARE(m.lastText(), CarryOver::question());
    QCOMPARE(f.graph(row, 1).toDouble(), 1.0);
}

// Each case gives the current row's code and danger class and the graph 1 expected after the run;
// 0.5 means no match, because the row starts with 0.5.
void TestCarryOver::matchingByCodeAndClass_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("dangerClass");
    QTest::addColumn<double>("graph1");
    // Previous year: 4110/4 ends with 2.5, 4110/3 with 7, 3333/5 twice (see the chooser test), "" / 0 with 1.
    QTest::newRow("code and class") << QStringLiteral("4110") << QVariant(4) << 2.5;
    // Class 2 exists only in the 2015 row, which is two years back, so nothing matches.
    QTest::newRow("same code, other class") << QStringLiteral("4110") << QVariant(2) << 0.5;
    QTest::newRow("other class of the same code") << QStringLiteral("4110") << QVariant(3) << 7.0;
    QTest::newRow("unknown code") << QStringLiteral("9999") << QVariant(4) << 0.5;
    QTest::newRow("empty code matches empty code") << QString(QLatin1String("")) << QVariant(0) << 1.0;
    // A NULL class matches no row, even one with the same code.
    QTest::newRow("no class matches nothing") << QStringLiteral("4110") << QVariant() << 0.5;
}

// The current row starts as graph 1 = 0.5, graph 2 = 1.0, graph 15 = 1.5, and graph 15 must end as
// graph 1 + 1.0. For example, 2.5 becomes 3.5 for "code and class", and 1.5 is left unchanged when
// nothing matches.
void TestCarryOver::matchingByCodeAndClass()
{
    QFETCH(QString, code);
    QFETCH(QVariant, dangerClass);
    QFETCH(double, graph1);
    YearFixture f;
    const int prev = f.addYear(2016);
    const int prevObject = f.object(prev, QStringLiteral("прошлый"));
    f.annualRow(prev, prevObject, QStringLiteral("4110"), 4, {{2, 2.5}, {15, 2.5}});
    f.annualRow(prev, prevObject, QStringLiteral("4110"), 3, {{15, 7.0}});
    f.annualRow(prev, prevObject, QString(QLatin1String("")), 0, {{15, 1.0}});
    f.annualRow(f.addYear(2015), 0, QStringLiteral("4110"), 2, {{15, 100.0}}); // two years back: never a candidate
    const int object = f.object(f.yearId, QStringLiteral("текущий"));
    const int row = f.annualRow(f.yearId, object, code, 0, {{1, 0.5}, {2, 1.0}, {15, 1.5}});
    // The row is created with class 0 and then given the tested class; Sql::nullInt stores NULL
    // for the "no class" case.
    Sql::exec(f.db(), QStringLiteral("update \"2TP\" set DANGERCLASS = ? where \"_ID_2TP\" = ?"),
              {dangerClass.isNull() ? Sql::nullInt() : dangerClass, row});

    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    // Object 0 means the whole year. Every case has at most one candidate, so the chooser must
    // never be asked.
    QCOMPARE(CarryOver::run(*f.dm, m, f.yearId, 0, chooser).outcome, CarryOver::Outcome::Done);
    QVERIFY(chooser.shown.isEmpty());
    QCOMPARE(f.graph(row, 1).toDouble(), graph1);
    QCOMPARE(f.graph(row, 15).toDouble(), graph1 + 1.0);
}

// Two previous-year rows with the same code and class, from objects A and B, compete for three
// current rows, so every current row goes through the chooser.
void TestCarryOver::chooserRowsArePostedWithTheRules()
{
    YearFixture f;
    const int prev = f.addYear(2016);
    const int c1 = f.annualRow(prev, f.object(prev, QStringLiteral("A")), QStringLiteral("3333"), 5, {{15, 1.23456}});
    const int c2 = f.annualRow(prev, f.object(prev, QStringLiteral("B")), QStringLiteral("3333"), 5, {{15, 9.0}});
    const int object = f.object(f.yearId, QStringLiteral("текущий"));
    const int first = f.annualRow(f.yearId, object, QStringLiteral("3333"), 5, {{2, 1.0}, {15, 1.0}});
    const int second = f.annualRow(f.yearId, object, QStringLiteral("3333"), 5, {{2, 1.0}, {15, 1.0}});
    const int third = f.annualRow(f.yearId, object, QStringLiteral("3333"), 5, {{1, 4.0}, {15, 4.0}});

    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    // The first row takes c1, the second takes c2, and the third skips.
    chooser.answers = {0, 1, -1};
    const CarryOver::Result r = CarryOver::run(*f.dm, m, f.yearId, 0, chooser);
    QCOMPARE(r.chosen, 2);
    QCOMPARE(r.skipped, 1);
    QCOMPARE(chooser.shown.size(), 3);
    QCOMPARE(chooser.shown.at(0).rowId, first);
    QCOMPARE(chooser.shown.at(0).candidates, (QList<int>{c1, c2}));
    QVERIFY(chooser.shown.at(0).grey.isEmpty());
    // Rows chosen for earlier current rows are still offered but reported as greyed: first none,
    // then c1, then both.
    QCOMPARE(chooser.shown.at(1).grey, QList<int>{c1});
    QCOMPARE(chooser.shown.at(2).grey, (QList<int>{c1, c2}));

    // Rounded to 3 decimals and balanced at once, not at the next load.
    QCOMPARE(f.graph(first, 1).toDouble(), 1.235);
    QCOMPARE(f.graph(first, 15).toDouble(), 2.235);
    QCOMPARE(f.graph(second, 1).toDouble(), 9.0);
    QCOMPARE(f.graph(second, 15).toDouble(), 10.0);
    QCOMPARE(f.graph(third, 1).toDouble(), 4.0); // "Пропустить"
}

// A run limited to object a fills only rows of that object; the previous-year row with object 0
// still serves as the source.
void TestCarryOver::objectViewFillsOnlyThatObject()
{
    YearFixture f;
    const int prev = f.addYear(2016);
    f.annualRow(prev, 0, QStringLiteral("4110"), 4, {{15, 3.0}});
    const int a = f.object(f.yearId, QStringLiteral("A"));
    const int b = f.object(f.yearId, QStringLiteral("B"));
    const int inA = f.annualRow(f.yearId, a, QStringLiteral("4110"), 4, {});
    const int inB = f.annualRow(f.yearId, b, QStringLiteral("4110"), 4, {});
    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    QCOMPARE(CarryOver::run(*f.dm, m, f.yearId, a, chooser).filled, 1);
    QCOMPARE(f.graph(inA, 1).toDouble(), 3.0);
    QCOMPARE(f.graph(inB, 1).toDouble(), 0.0);
    // The whole-year run counts inA again, so filled is 2, not 1.
    QCOMPARE(CarryOver::run(*f.dm, m, f.yearId, 0, chooser).filled, 2);
    QCOMPARE(f.graph(inB, 1).toDouble(), 3.0);
}

// Two Years rows for 2016 under one organization: previousYear returns the first one added.
void TestCarryOver::yearRecordedTwiceTakesTheFirst()
{
    YearFixture f;
    const int first = f.addYear(2016);
    const int second = f.addYear(2016);
    f.annualRow(first, 0, QStringLiteral("4110"), 4, {{15, 1.0}});
    f.annualRow(second, 0, QStringLiteral("4110"), 4, {{15, 2.0}});
    QCOMPARE(CarryOver::previousYear(*f.dm, f.yearId), first);
    const int row = f.annualRow(f.yearId, 0, QStringLiteral("4110"), 4, {});
    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    CarryOver::run(*f.dm, m, f.yearId, 0, chooser);
    // Only the first 2016 year supplies candidates, so there is a single match and no chooser
    // call; graph 1 gets 1.0, not 2.0.
    QVERIFY(chooser.shown.isEmpty());
    QCOMPARE(f.graph(row, 1).toDouble(), 1.0);
}

// With updates made to fail, run throws DbError, and the row that precedes the failing one still
// reads 0.0. Either every write of one run lands, or none does.
void TestCarryOver::failureRollsBackTheWholeRun()
{
    YearFixture f;
    const int prev = f.addYear(2016);
    f.annualRow(prev, 0, QStringLiteral("4110"), 4, {{15, 3.0}});
    const int filledFirst = f.annualRow(f.yearId, 0, QStringLiteral("4110"), 4, {});
    f.annualRow(f.yearId, 0, QStringLiteral("4110"), 4, {}, QStringLiteral("boom"));
    f.failOn(QStringLiteral("UPDATE"));
    ScriptedMessenger m(true);
    ScriptedChooser chooser;
    QVERIFY_THROWS_EXCEPTION(DbError, CarryOver::run(*f.dm, m, f.yearId, 0, chooser));
    QCOMPARE(f.graph(filledFirst, 1).toDouble(), 0.0);
}

QTEST_GUILESS_MAIN(TestCarryOver)
#include "tst_carry_over.moc"

// The chooser is asked before anything is written, and a stop (the progress's "Отмена", or the program ending) at
// any step leaves every row as it was.
void TestCarryOver::answersComeBeforeAnyWrite_data()
{
    // The progress callback returns false on this step number; with 0 it never does.
    QTest::addColumn<int>("stopAt"); // progress step that answers stop; 0 never
    QTest::newRow("runs through") << 0;
    QTest::newRow("stopped while deciding") << 1;
    QTest::newRow("stopped while writing") << 3;
}

void TestCarryOver::answersComeBeforeAnyWrite()
{
    QFETCH(int, stopAt);
    YearFixture f;
    const int prev = f.addYear(2016);
    f.annualRow(prev, f.object(prev, QStringLiteral("A")), QStringLiteral("1111"), 4, {{15, 2.0}});
    f.annualRow(prev, f.object(prev, QStringLiteral("A")), QStringLiteral("3333"), 5, {{15, 5.0}});
    f.annualRow(prev, f.object(prev, QStringLiteral("B")), QStringLiteral("3333"), 5, {{15, 9.0}});
    const int object = f.object(f.yearId, QStringLiteral("текущий"));
    const int single = f.annualRow(f.yearId, object, QStringLiteral("1111"), 4, {{15, 0.0}});
    const int chosen = f.annualRow(f.yearId, object, QStringLiteral("3333"), 5, {{15, 0.0}});

    ScriptedMessenger m(true);
    QVariant singleWhileAsked;
    struct : RecordChooser
    {
        std::function<void()> asked;
        std::optional<int> choose(const WasteRow &, const QList<WasteRow> &, const QSet<int> &) override
        {
            asked();
            // Always takes candidate 1, which is object B's row with graph 15 = 9.0.
            return 1;
        }
    } chooser;
    // Captures the single-match row's graph 1 while the chooser is being asked; 0.0 there shows
    // that no row has been written yet.
    chooser.asked = [&] { singleWhileAsked = f.graph(single, 1); };
    int step = 0;
    // Each progress call increments step, and the callback returns false only when step equals
    // stopAt. Since step is never 0 after the increment, stopAt 0 runs to the end.
    const CarryOver::Result r = CarryOver::run(*f.dm, m, f.yearId, 0, chooser, [&](int, int) { return ++step != stopAt; });
    QCOMPARE(singleWhileAsked.toDouble(), 0.0);
    QCOMPARE(r.outcome, stopAt == 0 ? CarryOver::Outcome::Done : CarryOver::Outcome::Cancelled);
    // A completed run writes 2.0 and 9.0; any stop leaves both rows at 0.0.
    QCOMPARE(f.graph(single, 1).toDouble(), stopAt == 0 ? 2.0 : 0.0);
    QCOMPARE(f.graph(chosen, 1).toDouble(), stopAt == 0 ? 9.0 : 0.0);
}
