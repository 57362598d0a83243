/*
 * Runs the command-line tool as a separate process against a TestFolder and checks its exit codes,
 * standard output and the Russian messages on standard error. initTestCase creates an organization
 * and a year and picks an object. Later slots use those ids through m_year and m_object, and rows
 * added by one slot stay in the folder for the next. The tests assert exit 0 for done, 1 for a
 * refusal or an ignored entry with a message, 2 for a usage error with no message, and 3 for a
 * confirmation question that only --yes answers.
 */
#include "TestFolder.h"

#include <QProcess>
#include <QTest>

namespace {

// One finished run of the tool: its exit code and both output streams decoded as UTF-8.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TestWasteCli : public QObject
{
    Q_OBJECT

private:
    // Each call starts a new process with --dir set to the shared folder and adds --yes to answer
    // a confirmation. It waits up to 60 seconds and reads the output only after the process ends.
    Run cli(const QStringList &args, bool yes = false)
    {
        QProcess p;
        QStringList all = {QStringLiteral("--dir"), m_folder->path()};
        if (yes)
            all << QStringLiteral("--yes");
        p.start(TestFolder::cliPath(), all + args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Returns trimmed standard output, which for the add commands here is the new record's id. A
    // failing run logs its error and still returns whatever output there was.
    QString id(const QStringList &args)
    {
        const Run r = cli(args);
        if (r.code != 0)
            qWarning("%s", qPrintable(r.err));
        return r.out.trimmed();
    }
    // Splits output into nonempty lines; listings start with a header line.
    QStringList listing(const QStringList &args)
    {
        const Run r = cli(args);
        return r.out.split(u'\n', Qt::SkipEmptyParts);
    }

    // Created in initTestCase and kept for every slot.
    std::unique_ptr<TestFolder> m_folder;
    QString m_year;
    QString m_object;

private slots:
    void initTestCase();
    void annualRows();
    void quarterlyRows();
    void refusals_data();
    void refusals();
    void quantityBeyondLimitPostsNothing_data();
    void quantityBeyondLimitPostsNothing();
};

void TestWasteCli::initTestCase()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    const QString org = id({QStringLiteral("org-add"), QStringLiteral("ООО Тест")});
    m_year = id({QStringLiteral("year-add"), org, QStringLiteral("2021"), QStringLiteral("--no-copy")});
    // The first line after the objects header holds the first object, and its first tab-separated
    // field is its id.
    m_object = listing({QStringLiteral("objects"), m_year}).value(1).section(u'\t', 0, 0);
    QVERIFY(!m_object.isEmpty());
}

void TestWasteCli::annualRows()
{
    const QString first = id({QStringLiteral("row-add"), m_year, QStringLiteral("--object"), m_object, QStringLiteral("11101301494")});
    QVERIFY(!first.isEmpty());
    // Adding the same code again still exits 0 and prints a new id, but warns on standard error
    // that the waste is already listed.
    Run r = cli({QStringLiteral("row-add"), m_year, QStringLiteral("--object"), m_object, QStringLiteral("11101301494")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QStringLiteral("Указанный отход уже есть в списках.\n\n"));
    const QString second = r.out.trimmed();

    // Entries left to right; the ignored one is reported and the rest is posted.
    r = cli({QStringLiteral("row-set"), first, QStringLiteral("G1=10"), QStringLiteral("G2=0,0625"), QStringLiteral("G8=1.5"),
             QStringLiteral("G3=1 000,5"), QStringLiteral("g14=1e0")});
    // G3=1 000,5 has a grouping blank and is ignored, which makes the exit code 1 and names that
    // text in the error. The lower-case g14 is still taken.
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("1 000,5")));

    r = cli({QStringLiteral("row-delete"), second});
    // Without --yes the delete stops at the question and deletes nothing. The same call with --yes
    // then succeeds.
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err, QStringLiteral("Удалить вещество?\n\n"));
    QCOMPARE(cli({QStringLiteral("row-delete"), second}, true).code, 0);

    // --object 0 lists the whole organization, which now holds only the first row under the
    // header.
    const QStringList rows = listing({QStringLiteral("rows"), m_year, QStringLiteral("--object"), QStringLiteral("0")});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], QStringLiteral("id\tobject\tname\tfkko\tclass\tg1\tg2\tg3\tg4\tg5\tg6\tg7\tg8\tg9\tg10\tg11\tg12\tg13\tg14\tg15"));
    const QStringList cells = rows[1].split(u'\t');
    QCOMPARE(cells.mid(0, 2), (QStringList{first, m_object}));
    // The name column is skipped. G2=0,0625 is stored as 0.062 (a tie to even), g14=1e0 as 1, and
    // graph 15 is 7.562, which equals 10 + 0.062 - 1.5 - 1.
    QCOMPARE(cells.mid(3), (QStringList{QStringLiteral("11101301494"), QStringLiteral("4"), QStringLiteral("10"),
                                        QStringLiteral("0.062"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("1.5"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                        QStringLiteral("1"), QStringLiteral("7.562")}));
}

void TestWasteCli::quarterlyRows()
{
    const QString row = id({QStringLiteral("row-add"), m_year, QStringLiteral("--quarter"), QStringLiteral("3"), QStringLiteral("10000000000")});
    QCOMPARE(cli({QStringLiteral("row-set"), row, QStringLiteral("--quarterly"), QStringLiteral("G2=0.0625")}).code, 0);
    QStringList rows = listing({QStringLiteral("rows"), m_year, QStringLiteral("--quarter"), QStringLiteral("3")});
    QCOMPARE(rows.size(), 2);
    // The quarterly row is listed with object 0 after its id.
    QVERIFY(rows[1].startsWith(row + QStringLiteral("\t0\t")));
    // The quarterly table keeps four decimals, so 0.0625 is not rounded, and the last column
    // repeats it.
    QVERIFY(rows[1].endsWith(QStringLiteral("\t0\t0.0625\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0.0625")));

    Run r = cli({QStringLiteral("quarter-clear"), m_year, QStringLiteral("3")});
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err, QStringLiteral("Очистить таблицу за текущий квартал?\n\n"));
    QCOMPARE(cli({QStringLiteral("quarter-clear"), m_year, QStringLiteral("3")}, true).code, 0);
    // After the confirmed clear, only the header line remains.
    QCOMPARE(listing({QStringLiteral("rows"), m_year, QStringLiteral("--quarter"), QStringLiteral("3")}).size(), 1);
}

void TestWasteCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Placeholders that refusals replaces with the ids made in initTestCase.
    const QString year = QStringLiteral("$YEAR");
    QTest::newRow("unknown code") << QStringList{QStringLiteral("row-add"), year, QStringLiteral("--object"), QStringLiteral("$OBJECT"), QStringLiteral("123")}
                                  << 1 << QStringLiteral("Код ФККО 123 не найден в каталоге.");
    QTest::newRow("whole organization") << QStringList{QStringLiteral("row-add"), year, QStringLiteral("--object"), QStringLiteral("0"), QStringLiteral("11101301494")}
                                        << 1 << QStringLiteral("В режиме «по организации» информация представлена только для просмотра. Для ввода данных выберите объект.");
    QTest::newRow("no such year") << QStringList{QStringLiteral("rows"), QStringLiteral("999"), QStringLiteral("--quarter"), QStringLiteral("1")}
                                  << 1 << QStringLiteral("Запись с кодом 999 не найдена.");
    QTest::newRow("no such row") << QStringList{QStringLiteral("row-set"), QStringLiteral("999"), QStringLiteral("G2=1")}
                                 << 1 << QStringLiteral("Запись с кодом 999 не найдена.");
    // Rows with exit 2 and no message are usage errors. For them only the exit code and the empty
    // output are checked.
    QTest::newRow("computed graph") << QStringList{QStringLiteral("row-set"), QStringLiteral("1"), QStringLiteral("G15=1")} << 2 << QString();
    QTest::newRow("graph 1 of a quarter") << QStringList{QStringLiteral("row-set"), QStringLiteral("1"), QStringLiteral("--quarterly"), QStringLiteral("G1=1")} << 2 << QString();
    QTest::newRow("not a graph") << QStringList{QStringLiteral("row-set"), QStringLiteral("1"), QStringLiteral("NAME=x")} << 2 << QString();
    QTest::newRow("both views") << QStringList{QStringLiteral("rows"), year, QStringLiteral("--object"), QStringLiteral("0"), QStringLiteral("--quarter"), QStringLiteral("1")} << 2 << QString();
    QTest::newRow("quarter 5") << QStringList{QStringLiteral("quarter-clear"), year, QStringLiteral("5")} << 2 << QString();
}

void TestWasteCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    args.replaceInStrings(QStringLiteral("$YEAR"), m_year);
    args.replaceInStrings(QStringLiteral("$OBJECT"), m_object);
    const Run r = cli(args);
    QCOMPARE(r.code, code);
    // No refusal prints anything on standard output.
    QVERIFY(r.out.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(r.err, message + QStringLiteral("\n\n"));
}

void TestWasteCli::quantityBeyondLimitPostsNothing_data()
{
    QTest::addColumn<bool>("quarterly");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("graph"); // the graph named in the refusal, 0 when the row is posted
    QTest::newRow("typed beyond") << false << QStringList{QStringLiteral("G2=1e13")} << 2;
    QTest::newRow("just beyond, negative") << false << QStringList{QStringLiteral("G5=-1000000000000,0001")} << 5;
    // Entries are checked left to right, so the refusal names graph 1, the first one beyond the
    // limit.
    QTest::newRow("would be infinite") << false << QStringList{QStringLiteral("G1=1e308"), QStringLiteral("G2=1e308")} << 1;
    // Each entry is within the limit, but together they would bring graph 15 to 1.2e12.
    QTest::newRow("computed graph 15 beyond") << false << QStringList{QStringLiteral("G1=6e11"), QStringLiteral("G2=6e11")} << 15;
    // With G2=5 already set, graph 15 lands exactly on 1e12, which is taken.
    QTest::newRow("graph 15 at the limit is taken") << false << QStringList{QStringLiteral("G3=999999999995")} << 0;
    QTest::newRow("quarterly typed beyond") << true << QStringList{QStringLiteral("G2=1e308")} << 2;
    // In the quarterly table, two 6e11 entries put graph 7 beyond.
    QTest::newRow("quarterly graph 7 beyond") << true << QStringList{QStringLiteral("G8=6e11"), QStringLiteral("G9=6e11")} << 7;
}

void TestWasteCli::quantityBeyondLimitPostsNothing()
{
    QFETCH(bool, quarterly);
    QFETCH(QStringList, entries);
    QFETCH(int, graph);
    const QStringList view = quarterly ? QStringList{QStringLiteral("--quarter"), QStringLiteral("2")}
                                       : QStringList{QStringLiteral("--object"), m_object};
    const QString row = id(QStringList{QStringLiteral("row-add"), m_year} + view + QStringList{QStringLiteral("11101301494")});
    QVERIFY(!row.isEmpty());
    const QStringList table = quarterly ? QStringList{QStringLiteral("--quarterly")} : QStringList{};
    // Every case starts from a posted G2=5, so an unchanged row can be told apart from an empty
    // one.
    QCOMPARE(cli(QStringList{QStringLiteral("row-set"), row} + table + QStringList{QStringLiteral("G2=5")}).code, 0);
    // Finds the row's line in a fresh listing by its id prefix, or returns an empty string when it
    // is missing.
    const auto line = [&] {
        for (const QString &l : listing(QStringList{QStringLiteral("rows"), m_year} + view))
            if (l.startsWith(row + u'\t'))
                return l;
        return QString();
    };
    const QString before = line();
    QVERIFY(before.contains(QStringLiteral("\t5\t")));

    const Run r = cli(QStringList{QStringLiteral("row-set"), row} + table + entries);
    if (graph == 0) {
        QCOMPARE(r.code, 0);
        QVERIFY(line() != before);
    } else {
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("Графа %1: количество превышает допустимое значение. Количество отходов по модулю не может "
                                       "быть больше 1 000 000 000 000 т.\n\n")
                            .arg(graph));
        // A refusal posts nothing: even entries within the limit that came before the refused one
        // are not saved.
        QCOMPARE(line(), before);
    }
    // No stored value may print as infinity, whatever was typed.
    QVERIFY(!line().contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    // The row is deleted with --yes after each case so rows do not pile up in the shared year.
    cli(QStringList{QStringLiteral("row-delete"), row} + table, true);
}

QTEST_GUILESS_MAIN(TestWasteCli)
#include "tst_wastecli.moc"
