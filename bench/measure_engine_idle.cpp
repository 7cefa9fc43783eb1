// Not a Google Benchmark: what the program's services cost while nothing happens. They run
// beside idle xterms with the sample day at 10:40 (a dry run, so nothing of the user's is read
// or hidden) for a while (60 s unless a number of seconds is given); printed are the CPU time of
// the process, the event loop's wake-ups grouped by the gap before them, and the overlay windows
// up at the end.

#include "AppServices.h"
#include "X11BenchDesktop.h"
#include "transitions/OverlayWindows.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage now {};
    getrusage(RUSAGE_SELF, &now);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(now.ru_utime) + seconds(now.ru_stime);
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QTemporaryDir home;
    qputenv("HOME", home.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    X11BenchDesktop desktop;
    desktop.start(3);

    AppServices::Config config;
    config.version = QStringLiteral("1.0");
    config.build = QStringLiteral("1");
    AppServices services(TestSwitches::fromArguments({ QStringLiteral("-kolvexaDryRun"), QStringLiteral("yes"),
                             QStringLiteral("-kolvexaSampleData"), QStringLiteral("yes"),
                             QStringLiteral("-kolvexaClock"), QStringLiteral("10:40") }),
        std::move(config));
    services.start();
    // Past the start-up's own work, including the ends of the worker threads it used: they end
    // once they have idled for the pool's expiry time, a one-off cost that is no part of rest.
    QTimer::singleShot(QThreadPool::globalInstance()->expiryTimeout() + 2000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    QMap<qint64, int> gaps; // seconds between wake-ups → how often
    QElapsedTimer sinceLast;
    sinceLast.start();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [&] { ++gaps[(sinceLast.restart() + 500) / 1000]; });
    const double before = cpuSeconds();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu = cpuSeconds() - before;

    std::printf("%d s: CPU %.3f s (%.4f %% of a core), overlay windows %d\n", seconds, cpu, 100.0 * cpu / seconds,
        int(services.overlayWindows().windows().size()));
    for (auto gap = gaps.cbegin(); gap != gaps.cend(); ++gap)
        std::printf("  %3lld s after the previous: %d wake-ups\n", gap.key(), gap.value());
    return 0;
}
