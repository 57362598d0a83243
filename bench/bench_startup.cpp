// Launch to organization list ready: starts the program's start-up in a fresh process (splash wait 0) and times
// from process start until the manager's list is filled. Prints every run and the median.
//   bench_startup [runs]          (default 15)
#include "DatabaseCreator.h"
#include "OrganizationOps.h"
#include "ScriptedMessenger.h"
#include "Startup.h"
#include "TApplication.h"
#include "TDM.h"
#include "TFormChooseOrg.h"
#include "TMF.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Runs in the child process. The clock starts at the child's first line, so the printed 'ready'
// time runs from main until the list is filled and leaves out process creation.
int child(int argc, char **argv, const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    TApplication app(argc, argv);
    StartupOptions options;
    // A zero splash wait keeps the splash delay out of the measured time.
    options.splashMs = 0;
    // Connects to the manager's listReady before the main window is first shown, so the connection
    // already exists when the list gets filled.
    options.beforeFirstShow = [&clock](TMF &mf) {
        TFormChooseOrg *manager = mf.organizationManager();
        QObject::connect(manager, &TFormChooseOrg::listReady, manager, [manager, &clock] {
            // Prints 'ready <ms> <count>' and flushes at once, because the parent reads this pipe
            // line by line and expects exactly three words.
            std::printf("ready %lld %d\n", static_cast<long long>(clock.elapsed()), int(manager->list()->count()));
            std::fflush(stdout);
            // The reject is queued, so it runs only after the listReady handling has returned.
            QMetaObject::invokeMethod(manager, &TFormChooseOrg::reject, Qt::QueuedConnection);
        });
    };
    return runProgram(app, folder, options);
}

} // namespace

int main(int argc, char **argv)
{
    // Only the exact form '--child FOLDER' selects child mode. Any other argument list runs the
    // parent.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    // The run count comes from the first argument and is 15 when none is given.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    QTemporaryDir dir;
    const DatabaseCreator::Result made = DatabaseCreator::createMissing(dir.path());
    if (!made.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(made.error));
        return 1;
    }
    {
        TDM dm(dir.path());
        dm.openWorking();
        ScriptedMessenger quiet;
        // Adds fifty organizations, the count each child must report back for its run to count.
        for (int i = 1; i <= 50; ++i)
            OrganizationOps::add(dm, quiet, QStringLiteral("Организация № %1").arg(i));
    }

    QList<qint64> launch;
    QList<qint64> inProcess;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child build its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
        QByteArray line;
        // Reads lines until one starts with 'ready'. Each wait lasts at most 30 s. If the child
        // exits or stays silent, the last line read is kept.
        while (!line.startsWith("ready") && process.waitForReadyRead(30000))
            line = process.readLine();
        // Taken as soon as the ready line arrives, so the child's shutdown falls outside the
        // launch time.
        const qint64 elapsed = clock.elapsed();
        process.waitForFinished(30000);
        const QList<QByteArray> parts = line.trimmed().split(' ');
        // A run counts only if the line has three words and the list held all 50 organizations.
        // Otherwise the run number, the line and the child's stderr are printed, and the benchmark
        // exits with 1.
        if (parts.size() != 3 || parts[2].toInt() != 50) {
            std::fprintf(stderr, "run %d failed: %s %s\n", i + 1, line.constData(), process.readAllStandardError().constData());
            return 1;
        }
        launch << elapsed;
        inProcess << parts[1].toLongLong();
        std::printf("run %2d: launch to list %lld ms (from main %lld ms)\n", i + 1, static_cast<long long>(elapsed),
                    parts[1].toLongLong());
    }
    auto median = [](QList<qint64> v) {
        std::sort(v.begin(), v.end());
        // Sorts a copy. An odd count takes the middle value; an even count averages the two middle
        // ones, e.g. 10, 12, 14, 20 gives (12 + 14) / 2 = 13.
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("median launch to organization list ready (50 organizations, splash wait excluded): %lld ms\n",
                static_cast<long long>(median(launch)));
    std::printf("median from main() to list ready: %lld ms\n", static_cast<long long>(median(inProcess)));
    return 0;
}
