#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTextStream>

#include <algorithm>
#include <functional>

// Runs `body` `runs` times (after `setup` each time, untimed) and returns the median in milliseconds.
inline double medianMs(int runs, const std::function<void()> &body, const std::function<void()> &setup = {})
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        body();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

inline void report(const QString &what, double ms)
{
    QTextStream(stdout) << what << ": " << QString::number(ms, 'f', 2) << " ms\n";
}
