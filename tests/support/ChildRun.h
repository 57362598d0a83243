#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// One run of a program as a separate process: wall time from start to exit, its peak resident memory (VmHWM,
// from the kernel's accounting of that child) and its output. Optionally under an address-space limit
// (ulimit -v), as a guard against a run-away child taking the machine down.
struct ChildRun
{
    int exitCode = -1; // -1: did not exit normally
    double ms = 0;
    double cpuMs = 0; // user + system time of the child
    qint64 peakKb = 0;
    QByteArray out;
    QByteArray err;

    static ChildRun run(const QString &program, const QStringList &arguments, qint64 addressSpaceBytes = 0)
    {
        ChildRun r;
        QTemporaryDir dir;
        const QByteArray outPath = dir.filePath(QStringLiteral("out")).toLocal8Bit();
        const QByteArray errPath = dir.filePath(QStringLiteral("err")).toLocal8Bit();
        std::vector<QByteArray> args{program.toLocal8Bit()};
        for (const QString &a : arguments)
            args.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        QElapsedTimer timer;
        timer.start();
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            if (addressSpaceBytes > 0) {
                const rlimit limit{rlim_t(addressSpaceBytes), rlim_t(addressSpaceBytes)};
                setrlimit(RLIMIT_AS, &limit);
            }
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        r.ms = timer.nsecsElapsed() / 1e6;
        r.peakKb = usage.ru_maxrss;
        r.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QFile out(QString::fromLocal8Bit(outPath)), err(QString::fromLocal8Bit(errPath));
        if (out.open(QIODevice::ReadOnly))
            r.out = out.readAll();
        if (err.open(QIODevice::ReadOnly))
            r.err = err.readAll();
        return r;
    }
};
