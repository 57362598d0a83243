#pragma once

#include "TestFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// One run of the command line tool on a program folder, as a script runs it.
struct CliRun
{
    int code = -1; // -1: did not finish within two minutes
    bool crashed = false;
    QString out;
    QString err;
};

inline CliRun runCli(const QString &folder, const QStringList &args,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TestFolder::cliPath(), QStringList{QStringLiteral("--dir"), folder} + args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
