// The program told to end by the system (logout: SIGTERM, SIGHUP; Ctrl+C: SIGINT). The test starts this binary
// again as the program itself (start-up as main() makes it, with a window system), waits until a value is typed
// into a cell, sends the signal and looks at the exit and the database.
#include "GateWindow.h"

#include "Startup.h"
#include "TApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace {

// Switches main() from running the tests to running the program; runAsProgram then takes the
// folder, scenario, organization id and object id from argv[2] to argv[5], in the order
// signalEndsCleanly passes them.
const char kProgramArgument[] = "--as-program";

// The program's side. `scenario`: "editor" (a value typed, nothing else open), "question" (then "Остаток с
// прошлого года" asks its question and waits), "chooser" (it waits in "Выбор записи"), "failing" (then the row can no longer be written).
int runAsProgram(int argc, char **argv)
{
    // The arguments are read before TApplication is built; main calls this only when argc is at
    // least 6, so argv[2] to argv[5] exist.
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString scenario = QString::fromLatin1(argv[3]);
    // QByteArray::toInt gives 0 for text that is not a number.
    const int orgId = QByteArray(argv[4]).toInt();
    const int objectId = QByteArray(argv[5]).toInt();
    TApplication app(argc, argv);
    StartupOptions options;
    options.splashMs = 0;
    // The commands are wired by the same wireCommands the other wiring tests use, handed to
    // runProgram so start-up applies it in its own order.
    options.wire = [](TMF &mf) { wireCommands(mf); };
    options.beforeFirstShow = [=](TMF &mf) {
        // The organization manager is open (modal) when this runs.
        QTimer::singleShot(0, &mf, [=, &mf] {
            // reload selects orgId in the manager; clicking the choose button then closes it the
            // way a user's choice would.
            mf.organizationManager()->reload(orgId);
            mf.organizationManager()->chooseButton()->click();
            // A second queued step lets the choice of organization take effect before the object
            // is set and the annual grid shown.
            QTimer::singleShot(0, &mf, [=, &mf] {
                mf.setCurrentObject(objectId);
                mf.hooks().show2tp();
                // If no editor takes the value, NO EDITOR on stdout ends the test's waiting loop
                // at once, and the READY check then fails with the output shown.
                if (!typeIntoGrid(mf, true, 2, QStringLiteral("12,5"))) {
                    std::puts("NO EDITOR");
                    std::fflush(stdout);
                    return;
                }
                // The exception and the BEFORE UPDATE trigger make every later update of a "2TP"
                // row fail, so the test expects exit code 1, the earlier stored 1.0 and an
                // unposted log.
                if (scenario == QLatin1String("failing")) {
                    // From now on the row cannot be written (loading the table wrote it before).
                    Sql::exec(mf.dm().working(), QStringLiteral("CREATE EXCEPTION E_GATE_TEST 'Запись строки запрещена'"));
                    Sql::exec(mf.dm().working(),
                              QStringLiteral("CREATE TRIGGER T_GATE_TEST FOR \"2TP\" BEFORE UPDATE AS BEGIN EXCEPTION E_GATE_TEST; END"));
                }
                // Each row of a year other than the object's year is copied with
                // GARBAGEONENDPERIOD 3, giving the carry-over more than one row to choose from.
                if (scenario == QLatin1String("chooser")) {
                    // A second candidate in 2015: the carry-over asks the chooser.
                    Sql::exec(mf.dm().working(),
                              QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, GARBAGEONENDPERIOD) "
                                             "select ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, 3 from \"2TP\" where ID_YEAR <> "
                                             "(select ID_YEAR from OBJECTS where \"_ID_OBJECT\" = ?)"),
                              {objectId});
                }
                // In these two scenarios the carry-over command is clicked, and a 20 ms poll
                // prints READY only once the question box or the TFormChooseRecord window is the
                // active modal widget.
                if (scenario == QLatin1String("question") || scenario == QLatin1String("chooser")) {
                    auto *poll = new QTimer(&mf);
                    QObject::connect(poll, &QTimer::timeout, &mf, [poll, scenario] {
                        QWidget *modal = QApplication::activeModalWidget();
                        auto *box = qobject_cast<QMessageBox *>(modal);
                        // In the chooser scenario every message box is answered Ok, so polling
                        // goes on until the chooser itself is on top.
                        if (box && scenario == QLatin1String("chooser")) {
                            box->button(QMessageBox::Ok)->click();
                            return;
                        }
                        // Neither window is open yet: keep polling.
                        if (!box && !(modal && modal->inherits("TFormChooseRecord")))
                            return;
                        // Stopped first so READY is printed once.
                        poll->stop();
                        std::puts("READY");
                        std::fflush(stdout);
                    });
                    poll->start(20);
                    // The click runs a modal loop that returns only when the window closes; the
                    // poll started above keeps firing inside that loop.
                    mf.button(TMF::Command::CarryOver)->click();
                    return;
                }
                // In the editor and failing scenarios the program is ready as soon as the value is
                // typed.
                std::puts("READY");
                std::fflush(stdout);
            });
        });
    };
    // Its return value is the exit code the test checks: 0 after a clean end, 1 when the typed
    // value could not be written.
    return runProgram(app, folder, options);
}

} // namespace

class TestEndSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalEndsCleanly_data();
    void signalEndsCleanly();
};

// Each row gives the signal to send, the scenario for runAsProgram, and whether writing the typed
// value must fail.
void TestEndSignals::signalEndsCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("postFails");
    QTest::newRow("SIGTERM, editor open") << int(SIGTERM) << "editor" << false;
    QTest::newRow("SIGINT, editor open") << int(SIGINT) << "editor" << false;
    QTest::newRow("SIGHUP, editor open") << int(SIGHUP) << "editor" << false;
    QTest::newRow("SIGTERM, carry-over question open") << int(SIGTERM) << "question" << false;
    QTest::newRow("SIGTERM, carry-over chooser open") << int(SIGTERM) << "chooser" << false;
    QTest::newRow("SIGTERM, the post fails") << int(SIGTERM) << "failing" << true;
}

void TestEndSignals::signalEndsCleanly()
{
    QFETCH(int, signal);
    QFETCH(QString, scenario);
    QFETCH(bool, postFails);
    TestFolder folder;
    GateData data;
    {
        // The test data is written and the databases closed before the child starts.
        TDM dm(folder.path());
        dm.openWorking();
        data.fill(dm);
        dm.close();
    }

    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform gives the child a window system without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // The child is this same test binary; with kProgramArgument first, main() runs runAsProgram.
    program.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kProgramArgument), folder.path(), scenario, QString::number(data.orgId),
                   QString::number(data.objectId)});
    QVERIFY(program.waitForStarted());
    QByteArray out;
    QElapsedTimer waiting;
    waiting.start();
    // Reads the child's stdout in 200 ms waits until READY or NO EDITOR appears, 60 s pass or the
    // child stops running.
    while (!out.contains("READY") && !out.contains("NO EDITOR") && waiting.elapsed() < 60000 && program.state() == QProcess::Running) {
        program.waitForReadyRead(200);
        out += program.readAllStandardOutput();
    }
    QVERIFY2(out.contains("READY"), out.constData());
    QTest::qWait(200);

    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(15000));
    QVERIFY2(ending.elapsed() < 5000, qPrintable(QString::number(ending.elapsed())));
    // NormalExit means the program handled the signal and returned from main instead of being
    // killed by it.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), postFails ? 1 : 0);
    const QByteArray errors = program.readAllStandardError();

    TDM dm(folder.path());
    dm.openWorking();
    // 12.5 shows the typed value was saved at the end; with the trigger in place the row keeps the
    // 1.0 stored before.
    QCOMPARE(data.stored(dm, true, QStringLiteral("GARBAGEFORPERIOD")).toDouble(), postFails ? 1.0 : 12.5);
    // A carry-over cut short by the end writes nothing.
    QCOMPARE(data.stored(dm, true, QStringLiteral("GARBAGEONSTARTPERIOD")).toDouble(), 0.0);
    // The unposted log exists only when the post failed, and then names the graph, the value as
    // typed, and the organization, year and object ids.
    const QString logPath = QDir(folder.path()).filePath(TMF::unpostedLogName());
    QCOMPARE(QFile::exists(logPath), postFails);
    if (postFails) {
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("графа 2; значение 12,5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("организация %1; год %2; объект %3").arg(data.orgId).arg(data.yearId).arg(data.objectId)),
                 qPrintable(text));
    }
    Q_UNUSED(errors);
}

int main(int argc, char **argv)
{
    // Without the switch and its four values the binary runs as an ordinary QTest suite.
    if (argc >= 6 && qstrcmp(argv[1], kProgramArgument) == 0)
        return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    TestEndSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_end_signals.moc"
