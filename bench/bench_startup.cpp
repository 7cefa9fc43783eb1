// Start to the first frame of the day window, the CPU time it took, and the resident memory right
// after: the program is started as a user would start it (a separate process on the test display,
// or offscreen without one; no session bus, so a running Kolvexa is left alone), warm (the first
// start is not counted).

#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Start
{
    double wallMs = 0; // from spawning the process to its first frame
    double insideMs = 0; // from main() to the first frame, as the program measured it
    double cpuMs = 0; // CPU time of all the program's threads up to its first frame
    double residentMiB = 0; // VmRSS one second after the first frame
    bool ok = false;
};

double residentMiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The time on a CPU of all threads of a process, from the scheduler's nanosecond counters: unlike
// the wall time, it hardly moves with the load of a shared machine.
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + u"/schedstat"_s));
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

Start startOnce(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // On the test display when there is one (scripts/test-under-x), offscreen otherwise.
    const QString display = environment.value(u"KOLVEXA_TEST_DISPLAY"_s);
    if (display.isEmpty()) {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, display);
    }
    environment.insert(u"QT_LOGGING_RULES"_s, u"com.zelmo.kolvexa.startup.info=true"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    Start result;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(KOLVEXA_BINARY), {});
    QByteArray output;
    while (process.waitForReadyRead(30'000)) {
        output += process.readAll();
        const qsizetype at = output.indexOf("first frame of the day window after");
        if (at < 0)
            continue;
        result.wallMs = double(clock.nsecsElapsed()) / 1e6;
        result.cpuMs = cpuMs(process.processId());
        const QByteArray rest = output.mid(at).split('\n').value(0);
        result.insideMs = rest.split(' ').value(7).toDouble();
        result.ok = true;
        break;
    }
    if (result.ok) {
        QThread::sleep(1);
        result.residentMiB = residentMiB(process.processId());
    }
    process.terminate();
    process.waitForFinished(10'000);
    return result;
}

void BM_StartToFirstFrame(benchmark::State &state)
{
    QTemporaryDir home;
    startOnce(home.path()); // the cold start fills the caches
    double inside = 0;
    double cpu = 0;
    double resident = 0;
    for (auto _ : state) {
        const Start start = startOnce(home.path());
        if (!start.ok) {
            state.SkipWithError("the program did not draw its day window");
            return;
        }
        state.SetIterationTime(start.wallMs / 1000.0);
        inside += start.insideMs;
        cpu += start.cpuMs;
        resident = std::max(resident, start.residentMiB);
    }
    state.counters["inside_ms"] = benchmark::Counter(inside, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["rss_MiB"] = resident;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
