// Not a Google Benchmark: what the program's services cost while nothing happens. They run
// beside idle xterms with the sample day at 10:40 (a dry run, so nothing of the user's is read
// or hidden) for a while (60 s unless a number of seconds is given); printed are the CPU time of
// the process, the event loop's wake-ups grouped by the gap before them, and the overlay windows
// up at the end.

#include "AppServices.h"
#include "ProgramBench.h"
#include "transitions/OverlayWindows.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>

#include <cstdio>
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
    ProgramBench bench;
    if (!bench.isRunning())
        return 1;
    QGuiApplication app(argc, argv);
    const int seconds = ProgramBench::seconds(argc, argv);
    X11BenchDesktop desktop;
    desktop.start(3);

    AppServices::Config config;
    config.version = QStringLiteral("1.0");
    config.build = QStringLiteral("1");
    AppServices services(ProgramBench::sampleDay(), std::move(config));
    services.start();
    ProgramBench::waitPastStartUp();

    QMap<qint64, int> gaps; // seconds between wake-ups → how often
    QElapsedTimer sinceLast;
    sinceLast.start();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [&] { ++gaps[(sinceLast.restart() + 500) / 1000]; });
    const double before = cpuSeconds();
    ProgramBench::runFor(seconds * 1000);
    const double cpu = cpuSeconds() - before;

    std::printf("%d s: CPU %.3f s (%.4f %% of a core), overlay windows %d\n", seconds, cpu, 100.0 * cpu / seconds,
        int(services.overlayWindows().windows().size()));
    for (auto gap = gaps.cbegin(); gap != gaps.cend(); ++gap)
        std::printf("  %3lld s after the previous: %d wake-ups\n", gap.key(), gap.value());
    return 0;
}
