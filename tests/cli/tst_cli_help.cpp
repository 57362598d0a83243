// The command line explains itself from the dispatcher's own table, refuses arguments it would store altered, and
// never lets a stored name drive the terminal.
#include "Cli.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one run of the command-line program. When the process does not finish in time, code
// stays -1 and both texts stay empty, so any exit-code comparison fails instead of passing on
// defaults.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Waits up to two minutes, then collects the exit code and both streams decoded as UTF-8. On
// timeout it returns a default Run.
Run finish(QProcess &p)
{
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Starts the program directly with args as given, without a shell, and waits for it to finish.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(TestFolder::cliPath(), args);
    return finish(p);
}

// QProcess hands arguments over as UTF-8 text; a byte sequence that is no UTF-8 goes through bash reading a file.
Run cliRaw(const QStringList &before, const QByteArray &raw, const QString &scratch)
{
    const QString file = QDir(scratch).absoluteFilePath(QStringLiteral("argument"));
    QFile f(file);
    // A failed or short write returns a default Run, so the program never runs with a cut argument
    // and the caller's exit-code check fails.
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size())
        return {};
    f.close();
    QProcess p;
    // The script appends x after cat so command substitution cannot strip trailing line breaks,
    // then removes the x with ${a%x}. exec runs the program and `before` from "${@:2}", with the
    // bytes as the last argument. Example: a file holding "abc\n" gives a="abc\nx", and "abc\n" is
    // passed intact.
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), QStringLiteral("a=$(cat \"$1\"; printf x); exec \"${@:2}\" \"${a%x}\""),
                                                QStringLiteral("bash"), file, TestFolder::cliPath()}
                                        + before);
    return finish(p);
}

QStringList commandNames()
{
    QStringList names;
    for (const Cli::Command &c : Cli::commandTable())
        names << c.name;
    return names;
}

} // namespace

class TestCliHelp : public QObject
{
    Q_OBJECT

private slots:
    void listNamesEveryCommandOnce_data();
    void listNamesEveryCommandOnce();
    void commandHelpIsTheTablesUsage();
    void manualPageMatchesTheTable();
    void unknownCommands();
    void argumentsAndListings_data();
    void argumentsAndListings();
    void missingFolderIsNotCreated_data();
    void missingFolderIsNotCreated();
    void emptyArchiveNameFails();
};

void TestCliHelp::listNamesEveryCommandOnce_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
    QTest::newRow("help") << QStringList{QStringLiteral("help")};
    // The folder does not exist, so a zero exit here shows --help is answered before the folder is
    // looked up.
    QTest::newRow("--help after --dir") << QStringList{QStringLiteral("--dir"), QStringLiteral("/nonexistent-k2tp"), QStringLiteral("--help")};
}

void TestCliHelp::listNamesEveryCommandOnce()
{
    QFETCH(QStringList, args);
    const Run r = cli(args);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    // Command lines are indented: the name, then its summary.
    QStringList listed;
    // Requires exactly two spaces and then a non-blank name; a line indented by three spaces
    // fails, because \S must follow the two spaces.
    static const QRegularExpression line(QStringLiteral("^  (\\S+)\\s+\\S"));
    for (const QString &l : r.out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            listed << m.captured(1);
    }
    QStringList expected = commandNames();
    // A list comparison checks order and duplicates as well as membership, so a command listed
    // twice or out of table order fails.
    QCOMPARE(listed, expected);
    // Keeps an empty or cut-down table from making the comparison pass trivially.
    QVERIFY(expected.contains(QStringLiteral("init")) && expected.contains(QStringLiteral("annual-clear")));
}

void TestCliHelp::commandHelpIsTheTablesUsage()
{
    // Every row of the table, asked both ways; --help wins over missing arguments and never opens a database.
    for (const Cli::Command &c : Cli::commandTable()) {
        // The folder is missing and required arguments are absent, so a zero exit shows
        // per-command --help opens nothing and skips argument checks.
        const Run r = cli({QStringLiteral("--dir"), QStringLiteral("/nonexistent-k2tp"), c.name, QStringLiteral("--help")});
        QVERIFY2(r.code == 0, qPrintable(c.name + QLatin1Char(' ') + r.err));
        QCOMPARE(r.out, Cli::commandUsage(c));
        QVERIFY(r.out.startsWith(QStringLiteral("Использование: kestrivan-2tp-cli ") + c.name));
        QVERIFY2(!c.summary.isEmpty(), qPrintable(c.name));
        // `help name` must print exactly the text of `name --help`.
        QCOMPARE(cli({QStringLiteral("help"), c.name}).out, r.out);
    }
    const Run zlb = cli({QStringLiteral("zlb"), QStringLiteral("--help")});
    // zlb's usage has three forms, and each one is printed as a full line starting with the
    // program and command name.
    QCOMPARE(zlb.out.count(QStringLiteral("kestrivan-2tp-cli zlb ")), 3);
}

void TestCliHelp::manualPageMatchesTheTable()
{
    // The macro must expand to a string literal, because it is joined to the path by literal
    // concatenation.
    QFile page(QStringLiteral(K2TP_SOURCE_DIR "/cli/COMMANDS.md"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // "## `name`" opens a section; its indented lines are the usage forms.
    QHash<QString, QStringList> forms;
    QHash<QString, QString> bodies;
    QString current;
    static const QRegularExpression heading(QStringLiteral("^## `([^`]+)`$"));
    for (const QString &l : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = heading.match(l);
        if (m.hasMatch()) {
            current = m.captured(1);
            QVERIFY2(!forms.contains(current), qPrintable(current));
            // operator[] inserts an empty list, so a section with no usage lines still counts as
            // documented.
            forms[current];
        } else if (!current.isEmpty() && l.startsWith(QStringLiteral("    kestrivan-2tp-cli "))) {
            // mid(4) drops the four-space indent, leaving the form beginning with the program
            // name.
            forms[current] << l.mid(4);
        } else if (!current.isEmpty()) {
            // All other lines of a section, blank ones included, are joined with spaces into one
            // body string for the "Exit codes:" check.
            bodies[current] += l + QLatin1Char(' ');
        }
    }
    QStringList documented = forms.keys();
    QStringList known = commandNames();
    documented.sort();
    known.sort();
    // Both sides are sorted, so the page may order its sections freely; only the set of names must
    // match.
    QCOMPARE(documented, known);
    for (const Cli::Command &c : Cli::commandTable()) {
        QStringList expected;
        // Each usage line becomes one form, and an empty line gives the bare command with no
        // trailing space. Example: command c with usage "A\nB" expects "kestrivan-2tp-cli c A" and
        // "kestrivan-2tp-cli c B".
        for (const QString &form : c.usage.split(QLatin1Char('\n')))
            expected << (QStringLiteral("kestrivan-2tp-cli ") + c.name + (form.isEmpty() ? QString() : QLatin1Char(' ') + form));
        QCOMPARE(forms.value(c.name), expected);
        QVERIFY2(bodies.value(c.name).contains(QStringLiteral("Exit codes:")), qPrintable(c.name));
    }
}

void TestCliHelp::unknownCommands()
{
    // Exit code 2 covers an unknown command, help for an unknown command and an empty command
    // line. The message must point to --help.
    const Run unknown = cli({QStringLiteral("frobnicate")});
    QCOMPARE(unknown.code, 2);
    QVERIFY(unknown.err.contains(QStringLiteral("--help")));
    QCOMPARE(cli({QStringLiteral("help"), QStringLiteral("frobnicate")}).code, 2);
    QCOMPARE(cli({}).code, 2);
}

void TestCliHelp::argumentsAndListings_data()
{
    // A name as bytes on the command line; exit of org-add; how `orgs` shows it (null: nothing stored).
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("listed");
    QTest::newRow("cyrillic") << QByteArray("ООО «Ромашка»") << 0 << QStringLiteral("ООО «Ромашка»");
    QTest::newRow("tab and line break") << QByteArray("a\tb\nc") << 0 << QStringLiteral("a b c");
    // The pair of characters collapses into a single space rather than two.
    QTest::newRow("CR LF is one line break") << QByteArray("a\r\nb") << 0 << QStringLiteral("a b");
    QTest::newRow("lone CR") << QByteArray("a\rb") << 0 << QStringLiteral("a b");
    QTest::newRow("terminal escape") << QByteArray("a\x1b[2Jb") << 0 << QStringLiteral("a\\x1B[2Jb");
    QTest::newRow("bell and backspace") << QByteArray("\x07x\x08") << 0 << QStringLiteral("\\x07x\\x08");
    QTest::newRow("DEL") << QByteArray("a\x7f") << 0 << QStringLiteral("a\\x7F");
    QTest::newRow("C1 control") << QByteArray("a\xc2\x9b" "31m") << 0 << QStringLiteral("a\\x9B31m");
    QTest::newRow("BOM inside is a character") << QByteArray("a\xef\xbb\xbf" "b") << 0 << QStringLiteral("a\uFEFFb");
    // From here on, rows expect exit 2 and a null listing: the argument is refused and nothing is
    // stored.
    QTest::newRow("BOM first") << QByteArray("\xef\xbb\xbfname") << 2 << QString();
    QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << 2 << QString();
    QTest::newRow("Latin-1 text") << QByteArray("Caf\xe9") << 2 << QString();
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << 2 << QString();
    QTest::newRow("cut sequence") << QByteArray("abc\xd0") << 2 << QString();
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << 2 << QString();
}

void TestCliHelp::argumentsAndListings()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, code);
    QFETCH(QString, listed);
    TestFolder folder;
    QTemporaryDir scratch;
    // The bytes go last, so they become the organization name for org-add.
    const Run added = cliRaw({QStringLiteral("--dir"), folder.path(), QStringLiteral("org-add")}, raw, scratch.path());
    QCOMPARE(added.code, code);
    if (code == 2)
        QVERIFY(added.err.contains(QStringLiteral("не принимается")));
    const Run orgs = cli({QStringLiteral("--dir"), folder.path(), QStringLiteral("orgs")});
    QCOMPARE(orgs.code, 0);
    // A null `listed` expects only the header; an accepted name gets id 1, since the folder starts
    // with no organizations.
    QCOMPARE(orgs.out, QStringLiteral("id\tname\n") + (listed.isNull() ? QString() : QStringLiteral("1\t") + listed + QLatin1Char('\n')));

    // The same refusal holds for a global option's value, before any folder is touched.
    if (code == 2) {
        // Here the bytes follow --dir, so they become the option's value. A refused value exits 2
        // before any folder lookup could give another code.
        const Run dir = cliRaw({QStringLiteral("orgs"), QStringLiteral("--dir")}, raw, scratch.path());
        QCOMPARE(dir.code, 2);
    }
}

void TestCliHelp::missingFolderIsNotCreated_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("init") << QStringLiteral("init");
    QTest::newRow("orgs") << QStringLiteral("orgs");
    QTest::newRow("offices") << QStringLiteral("offices");
}

void TestCliHelp::missingFolderIsNotCreated()
{
    QFETCH(QString, command);
    QTemporaryDir parent;
    // The path is nested inside an empty temporary folder, so none of its levels exist.
    const QString missing = QDir(parent.path()).absoluteFilePath(QStringLiteral("no/such/folder"));
    const Run r = cli({QStringLiteral("--dir"), missing, command});
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, QStringLiteral("Папка программы не найдена: ") + missing + QStringLiteral("\n\n"));
    // The parent must stay empty, so no level of the missing path was created, not even by init.
    QVERIFY(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // The variable is as explicit as the option.
    QProcess p;
    // Uses a copy of the current environment with KESTRIVAN_2TP_DIR set and no --dir argument.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRIVAN_2TP_DIR"), missing);
    p.setProcessEnvironment(env);
    p.start(TestFolder::cliPath(), {command});
    QCOMPARE(finish(p).code, 1);
    QVERIFY(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestCliHelp::emptyArchiveNameFails()
{
    TestFolder folder;
    // QString() passes an empty argument as the archive name; that gives exit 1 with a message,
    // not a usage error.
    const Run r = cli({QStringLiteral("--dir"), folder.path(), QStringLiteral("zlb"), QStringLiteral("list"), QString()});
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.trimmed().isEmpty());
}

QTEST_MAIN(TestCliHelp)
#include "tst_cli_help.moc"
