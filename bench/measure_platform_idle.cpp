// Not a Google Benchmark: what the window-system layer costs while nothing happens. It runs
// beside idle xterms for a while (60 s unless a number of seconds is given) and prints the CPU
// time of the process and how often its event loop woke up, with the layer and without it.

#include "X11BenchDesktop.h"
#include "system/DesktopEntryIndex.h"
#include "x11/X11WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

struct Usage
{
    double cpuSeconds;
    long contextSwitches;
};

Usage usage()
{
    rusage now {};
    getrusage(RUSAGE_SELF, &now);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return { seconds(now.ru_utime) + seconds(now.ru_stime), now.ru_nvcsw + now.ru_nivcsw };
}

// Runs the event loop for `seconds` and prints what it cost.
void measure(const char *label, int seconds)
{
    int wakeUps = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection counting
        = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [&] { ++wakeUps; });
    const Usage before = usage();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const Usage after = usage();
    QObject::disconnect(counting);
    std::printf("%-22s %3d s: CPU %.3f s (%.4f %% of a core), %d event-loop wake-ups, %ld context switches\n", label,
        seconds, after.cpuSeconds - before.cpuSeconds, 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds,
        wakeUps, after.contextSwitches - before.contextSwitches);
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    X11BenchDesktop desktop;
    desktop.start(3);

    measure("without the layer", seconds);

    DesktopEntryIndex directory;
    while (!directory.isReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    X11WindowSystem system(directory, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    system.registerHotKey();
    measure("with the layer", seconds);
    return 0;
}
