#pragma once

// What the in-process benchmarks measure with: the process's CPU time, and the event loop left
// to run for a while as it would at rest.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace BenchLoop {

// The CPU time the process used so far, user and system, in milliseconds.
inline double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs the event loop for `ms`, then deletes what was handed to deleteLater meanwhile (a nested
// loop leaves that to the outer one).
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace BenchLoop
