// Not a Google Benchmark: what the whole program costs while the user works elsewhere. It starts
// the real program (a dry run with the sample day, the software renderer) on a private X server
// with openbox and an xterm, and Workrave beside it when that is installed, then prints the CPU
// share and resident memory of both in three states: the day window active and untouched, the
// xterm active with the pointer on it, and the day window closed. Each state is measured for 30 s
// unless a number of seconds is given. Run it on a private session bus, so that the program's
// single-instance name and the desktop services it asks for are its own:
//
//   dbus-run-session -- build/release/bench/measure_rest_cost [seconds]

#include "XServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A process the measurement reads from /proc.
struct Usage
{
    double cpuSeconds = 0;
    // The run time of each thread by its id, for the difference over a state.
    std::map<QString, double> threadSeconds;
    double rssMB = 0;
    // Of the resident memory: the process's own, and the mapped files (libraries, fonts).
    double anonMB = 0;
    double filesMB = 0;
};

double kilobytesField(const QByteArray &entry, const char *name)
{
    const qsizetype length = qsizetype(qstrlen(name));
    return entry.startsWith(name) ? entry.mid(length).trimmed().split(' ').value(0).toDouble() : -1;
}

std::optional<Usage> usageOf(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    Usage usage;
    // The time each thread ran, in nanoseconds (the first field of its schedstat): the user and
    // system times of /proc/<pid>/stat count whole clock ticks of 10 ms, too coarse for a program
    // that runs a few milliseconds a minute.
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    for (const QString &thread : threads) {
        QFile schedstat(tasks.filePath(thread + u"/schedstat"_s));
        if (schedstat.open(QIODevice::ReadOnly)) {
            const double seconds = schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
            usage.cpuSeconds += seconds;
            usage.threadSeconds[thread] = seconds;
        }
    }
    for (const QByteArray &entry : status.readAll().split('\n')) {
        if (const double kB = kilobytesField(entry, "VmRSS:"); kB >= 0)
            usage.rssMB = kB / 1024.0;
        if (const double kB = kilobytesField(entry, "RssAnon:"); kB >= 0)
            usage.anonMB = kB / 1024.0;
        if (const double kB = kilobytesField(entry, "RssFile:"); kB >= 0)
            usage.filesMB = kB / 1024.0;
    }
    return usage;
}

class Program
{
public:
    Program(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

// The first window of a process that the window manager shows, found by its process id.
QString windowOf(qint64 pid)
{
    for (int attempt = 0; attempt < 240; ++attempt) {
        const QString found = run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) });
        if (!found.isEmpty())
            return found.section(u'\n', 0, 0);
        QThread::msleep(500);
    }
    return {};
}

struct Row
{
    QString state;
    std::optional<Usage> kolvexa;
    std::optional<Usage> workrave;
};

std::optional<Usage> difference(const std::optional<Usage> &before, const std::optional<Usage> &after, int seconds)
{
    if (!before || !after)
        return std::nullopt;
    Usage usage = *after;
    // Thread by thread: a thread that ends during the state (a pool's idle worker, a closed
    // window's) takes its whole run time out of the sum, which would make the share negative. The
    // last moments of such a thread are not counted; a thread that starts counts from zero.
    double ran = 0;
    for (const auto &[thread, total] : after->threadSeconds) {
        const auto earlier = before->threadSeconds.find(thread);
        ran += total - (earlier == before->threadSeconds.end() ? 0.0 : earlier->second);
    }
    usage.cpuSeconds = 100.0 * ran / seconds;
    return usage;
}

Row measure(const QString &state, const Program &kolvexa, const Program *workrave, int seconds)
{
    // Past what the change of state itself costs.
    QThread::sleep(3);
    const auto kolvexaBefore = usageOf(kolvexa.pid());
    const auto workraveBefore = workrave ? usageOf(workrave->pid()) : std::nullopt;
    QThread::sleep(seconds);
    return { state, difference(kolvexaBefore, usageOf(kolvexa.pid()), seconds),
        workrave ? difference(workraveBefore, usageOf(workrave->pid()), seconds) : std::nullopt };
}

QString cell(const std::optional<Usage> &usage, bool cpu)
{
    if (!usage)
        return u"—"_s;
    return cpu ? u"%1 %"_s.arg(usage->cpuSeconds, 0, 'f', 3) : u"%1 MB"_s.arg(usage->rssMB, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, server.display());
    environment.insert(u"HOME"_s, home.filePath(u"home"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);

    Program windowManager(u"openbox"_s, {}, environment);
    // A window mapped while openbox is still starting may stay unmapped: wait until it runs.
    for (int attempt = 0;
         attempt < 40 && !run(u"xprop"_s, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s }).contains(u"window id"_s);
         ++attempt)
        QThread::msleep(250);
    Program xterm(u"xterm"_s, { u"-geometry"_s, u"80x24+1500+700"_s }, environment);
    const QString xtermWindow = windowOf(xterm.pid());
    Program kolvexa(QStringLiteral(KOLVEXA_BINARY),
        { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s },
        environment);
    const QString workraveBinary = QStandardPaths::findExecutable(u"workrave"_s);
    std::unique_ptr<Program> workrave;
    if (!workraveBinary.isEmpty())
        workrave = std::make_unique<Program>(workraveBinary, QStringList(), environment);
    const QString dayWindow = windowOf(kolvexa.pid());
    if (xtermWindow.isEmpty() || dayWindow.isEmpty() || !kolvexa.running()) {
        std::fprintf(stderr, "the xterm or the day window did not appear\n");
        return 1;
    }
    // Past the start-up's own work.
    QThread::sleep(5);

    std::vector<Row> rows;
    // The pointer in a corner that neither window covers.
    run(u"xdotool"_s, { u"mousemove"_s, u"5"_s, u"1075"_s });
    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, dayWindow });
    rows.push_back(measure(u"day window active, untouched"_s, kolvexa, workrave.get(), seconds));

    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, xtermWindow });
    run(u"xdotool"_s, { u"mousemove"_s, u"--window"_s, xtermWindow, u"40"_s, u"40"_s });
    rows.push_back(measure(u"user works in an xterm (active), pointer on it"_s, kolvexa, workrave.get(), seconds));

    run(u"wmctrl"_s, { u"-i"_s, u"-c"_s, dayWindow });
    rows.push_back(measure(u"day window closed"_s, kolvexa, workrave.get(), seconds));

    std::printf("%d s per state%s\n\n", seconds, workrave ? "" : " (Workrave is not installed)");
    std::printf("| state | Kolvexa CPU | Workrave CPU | Kolvexa RSS | Workrave RSS | Kolvexa anon + files |\n"
                "|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const QString parts = row.kolvexa
            ? u"%1 + %2 MB"_s.arg(row.kolvexa->anonMB, 0, 'f', 1).arg(row.kolvexa->filesMB, 0, 'f', 1)
            : u"—"_s;
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(row.state), qPrintable(cell(row.kolvexa, true)),
            qPrintable(cell(row.workrave, true)), qPrintable(cell(row.kolvexa, false)),
            qPrintable(cell(row.workrave, false)), qPrintable(parts));
    }
    return 0;
}
