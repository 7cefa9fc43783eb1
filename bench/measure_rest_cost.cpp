// Not a Google Benchmark: what the whole program costs while the user works elsewhere. It starts
// the real program (the software renderer) on a private X server with openbox and an xterm, and
// Workrave beside it when that is installed, then prints the CPU share and resident memory of
// both, each state measured for 30 s unless a number of seconds is given.
//
// Two days are measured, one program run each (or only the one named after the seconds):
// - "sample": a dry run with the sample day; the day window active and untouched, the xterm
//   active with the pointer on it, and the day window closed.
// - "working": an ordinary working day, not a dry run: a state with routines, two tasks and a
//   fixed meeting that runs now (it began seven minutes ago), checked in, the sidebar docked. The
//   user types in the xterm with the day window open behind it, then works in the day window
//   with the pointer on it, then in the xterm with the day window closed (measured once the
//   closing's own work is done). A second run of the
//   same day without the check-in brings up the full-screen morning ritual while the user is at
//   the desk. The user's presence is a Shift key press every ten seconds. With libfaketime
//   installed the program's wall clock starts at 10:07 today, whatever the time of the run;
//   without it the day is laid out around the current time, so run it in the daytime then.
//
// Run it on a private session bus, so that the program's single-instance name and the desktop
// services it asks for are its own:
//
//   dbus-run-session -- build/release/bench/measure_rest_cost [seconds] [sample|working]

#include "WorkingDay.h"
#include "XServer.h"
#include "model/DayKey.h"
#include "model/StoredState.h"
#include "support/Calendar.h"
#include "transitions/TransitionMemory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    // Shared memory: the window system's images of the windows (MIT-SHM backing stores).
    double sharedMB = 0;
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
        if (const double kB = kilobytesField(entry, "RssShmem:"); kB >= 0)
            usage.sharedMB = kB / 1024.0;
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

// The windows of a process that the window manager shows.
QStringList windowsOf(qint64 pid)
{
    return run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) })
        .split(u'\n', Qt::SkipEmptyParts);
}

bool isNormalWindow(const QString &window)
{
    return run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_WINDOW_TYPE"_s }).contains(u"_NET_WM_WINDOW_TYPE_NORMAL"_s);
}

// Waits up to two minutes for the first shown window of a process that passes the test.
QString awaitWindow(qint64 pid, const std::function<bool(const QString &)> &test)
{
    for (int attempt = 0; attempt < 240; ++attempt) {
        for (const QString &window : windowsOf(pid))
            if (test(window))
                return window;
        QThread::msleep(500);
    }
    return {};
}

// The window's size as the window manager placed it.
QSize sizeOf(const QString &window)
{
    const QString geometry = run(u"xdotool"_s, { u"getwindowgeometry"_s, window }).section(u"Geometry: "_s, 1);
    return QSize(geometry.section(u'x', 0, 0).toInt(), geometry.section(u'x', 1).section(u'\n', 0, 0).toInt());
}

// The user at the desk: a key that types nothing, into whatever window has the focus.
void userPresent()
{
    run(u"xdotool"_s, { u"key"_s, u"shift"_s });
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

// With KOLVEXA_SMAPS_DIR set, the program's mappings at the end of each state are kept there
// (1.smaps, 2.smaps, …), for a look at where the resident memory goes.
void keepMappings(qint64 pid)
{
    static int state = 0;
    ++state;
    const QString folder = qEnvironmentVariable("KOLVEXA_SMAPS_DIR");
    if (folder.isEmpty())
        return;
    QFile smaps(u"/proc/%1/smaps"_s.arg(pid));
    QFile kept(u"%1/%2.smaps"_s.arg(folder).arg(state));
    if (smaps.open(QIODevice::ReadOnly) && kept.open(QIODevice::WriteOnly))
        kept.write(smaps.readAll());
}

// With `present`, the user shows presence every ten seconds, from before the measurement on.
Row measure(const QString &state, const Program &kolvexa, const Program *workrave, int seconds, bool present = false)
{
    static constexpr int presenceSeconds = 10;
    const auto wait = [present](int total) {
        for (int waited = 0; waited < total; waited += presenceSeconds) {
            if (present)
                userPresent();
            QThread::sleep(std::min(presenceSeconds, total - waited));
        }
    };
    // Past what the change of state itself costs.
    wait(3);
    const auto kolvexaBefore = usageOf(kolvexa.pid());
    const auto workraveBefore = workrave ? usageOf(workrave->pid()) : std::nullopt;
    QElapsedTimer measured;
    measured.start();
    wait(seconds);
    const int elapsed = int(std::lround(measured.elapsed() / 1000.0));
    keepMappings(kolvexa.pid());
    return { state, difference(kolvexaBefore, usageOf(kolvexa.pid()), elapsed),
        workrave ? difference(workraveBefore, usageOf(workrave->pid()), elapsed) : std::nullopt };
}

QString cell(const std::optional<Usage> &usage, bool cpu)
{
    if (!usage)
        return u"—"_s;
    return cpu ? u"%1 %"_s.arg(usage->cpuSeconds, 0, 'f', 3) : u"%1 MB"_s.arg(usage->rssMB, 0, 'f', 1);
}

// A home of the program's own under `root`: its XDG folders and the environment that sends it
// there.
QProcessEnvironment homeIn(const QString &root, QProcessEnvironment environment)
{
    for (const QString &folder : { u"home"_s, u"data/Kolvexa"_s, u"config/Kolvexa"_s, u"cache"_s })
        QDir().mkpath(root + u'/' + folder);
    environment.insert(u"HOME"_s, root + u"/home"_s);
    environment.insert(u"XDG_DATA_HOME"_s, root + u"/data"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, root + u"/config"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, root + u"/cache"_s);
    return environment;
}

// Writes the working day into a home, with the engine's memory of today: the meeting's banner
// and start screen were seen when it began.
bool writeWorkingDay(const QString &root, const QDateTime &now, bool checkedIn)
{
    const Calendar calendar(QTimeZone::systemTimeZone());
    QFile file(root + u"/data/Kolvexa/state.json"_s);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(WorkingDay::storedState(now, calendar, checkedIn).toJson().toObject()).toJson())
            < 0)
        return false;
    file.close();
    TransitionMemory memory;
    memory.day = DayKey::string(now, calendar);
    memory.acked = { Ack::banner(u"kundentermin"_s), Ack::overlay(u"kundentermin"_s) };
    QSettings defaults(root + u"/config/Kolvexa/Kolvexa.conf"_s, QSettings::IniFormat);
    defaults.setValue(u"transition.memory"_s, QJsonDocument(memory.toJson().toObject()).toJson(QJsonDocument::Compact));
    defaults.sync();
    return defaults.status() == QSettings::NoError;
}

struct Desktop
{
    QProcessEnvironment environment;
    const Program *workrave = nullptr;
    QString xtermWindow;
};

// libfaketime for threaded programs, where Debian puts it; empty when it is not installed.
QString fakeTimeLibrary()
{
    QStringList candidates { u"/usr/lib/faketime/libfaketimeMT.so.1"_s };
    for (const QString &folder : QDir(u"/usr/lib"_s).entryList({ u"*-linux-gnu*"_s }, QDir::Dirs))
        candidates.append(u"/usr/lib/"_s + folder + u"/faketime/libfaketimeMT.so.1"_s);
    const auto found = std::ranges::find_if(candidates, [](const QString &path) { return QFile::exists(path); });
    return found == candidates.end() ? QString() : *found;
}

// When the working day is measured: 10:07 today, in its meeting, where libfaketime can start the
// program's wall clock there (its monotonic clock and file times stay real, so its timers run as
// they would); otherwise now, the day laid out around the current time.
struct WorkingClock
{
    QDateTime now;
    QProcessEnvironment environment;
    bool faked = false;
};

WorkingClock workingClock(const QProcessEnvironment &environment)
{
    WorkingClock clock { QDateTime::currentDateTime(), environment };
    const QString library = fakeTimeLibrary();
    if (library.isEmpty())
        return clock;
    clock.now = QDateTime(QDate::currentDate(), QTime(10, 7));
    clock.environment.insert(u"LD_PRELOAD"_s, library);
    clock.environment.insert(u"FAKETIME"_s, clock.now.toString(u"'@'yyyy-MM-dd HH:mm:ss"_s));
    clock.environment.insert(u"FAKETIME_DONT_FAKE_MONOTONIC"_s, u"1"_s);
    clock.environment.insert(u"NO_FAKE_STAT"_s, u"1"_s);
    // Its fix for waits on the monotonic clock makes every timed wait end at once: pool threads
    // would quit as soon as they are idle, and each repaint would start them again.
    clock.environment.insert(u"FAKETIME_FORCE_MONOTONIC_FIX"_s, u"0"_s);
    clock.faked = true;
    return clock;
}

// Starts the program in a home and waits for its day window (an ordinary window, not the
// sidebar) and `settle` seconds more, past the start-up's own work; nothing when the window does
// not appear.
std::unique_ptr<Program> startProgram(
    const QStringList &arguments, const QProcessEnvironment &environment, int settle, QString *dayWindow)
{
    auto kolvexa = std::make_unique<Program>(QStringLiteral(KOLVEXA_BINARY), arguments, environment);
    *dayWindow = awaitWindow(kolvexa->pid(), isNormalWindow);
    if (dayWindow->isEmpty() || !kolvexa->running()) {
        std::fprintf(stderr, "the day window did not appear\n");
        return nullptr;
    }
    QThread::sleep(settle);
    return kolvexa;
}

// A run that is not dry also looks for its sources, backs the state up and asks for updates
// as it starts, and gives back the file pages of its start-up soon after, which the first
// repaints then read again; the user's working day begins after all that.
constexpr int workingDaySettle = 90;

// Closing the day window hands its scene's memory back at once, and the process's file pages a
// minute later; the state of a closed window begins after both.
constexpr int closedWindowSettle = 75;

void closeWindow(const QString &window)
{
    run(u"wmctrl"_s, { u"-i"_s, u"-c"_s, window });
    QThread::sleep(closedWindowSettle);
}

// The working day in a home of its own, started and settled; nothing when it does not start.
std::unique_ptr<Program> startWorkingDay(
    const Desktop &desktop, const QString &home, bool checkedIn, QString *dayWindow)
{
    const WorkingClock clock = workingClock(homeIn(home, desktop.environment));
    if (!writeWorkingDay(home, clock.now, checkedIn))
        return nullptr;
    return startProgram({}, clock.environment, workingDaySettle, dayWindow);
}

// The xterm in front, with the pointer on it.
void workInXterm(const Desktop &desktop)
{
    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, desktop.xtermWindow });
    run(u"xdotool"_s, { u"mousemove"_s, u"--window"_s, desktop.xtermWindow, u"40"_s, u"40"_s });
}

bool measureSampleDay(const Desktop &desktop, const QString &root, int seconds, std::vector<Row> &rows)
{
    QString dayWindow;
    const auto kolvexa = startProgram(
        { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s },
        homeIn(root, desktop.environment), 5, &dayWindow);
    if (!kolvexa)
        return false;
    // The pointer in a corner that neither window covers.
    run(u"xdotool"_s, { u"mousemove"_s, u"5"_s, u"1075"_s });
    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, dayWindow });
    rows.push_back(measure(u"sample day: day window active, untouched"_s, *kolvexa, desktop.workrave, seconds));

    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, desktop.xtermWindow });
    run(u"xdotool"_s, { u"mousemove"_s, u"--window"_s, desktop.xtermWindow, u"40"_s, u"40"_s });
    rows.push_back(
        measure(u"sample day: user works in an xterm (active), pointer on it"_s, *kolvexa, desktop.workrave, seconds));

    closeWindow(dayWindow);
    rows.push_back(measure(u"sample day: day window closed"_s, *kolvexa, desktop.workrave, seconds));
    return true;
}

bool measureWorkingDay(const Desktop &desktop, const QString &root, int seconds, std::vector<Row> &rows)
{
    {
        QString dayWindow;
        const auto kolvexa = startWorkingDay(desktop, root + u"/checked-in"_s, true, &dayWindow);
        if (!kolvexa)
            return false;
        workInXterm(desktop);
        rows.push_back(measure(u"working day: user types in the xterm, day window open behind it"_s, *kolvexa,
            desktop.workrave, seconds, true));

        run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, dayWindow });
        const QSize size = sizeOf(dayWindow);
        run(u"xdotool"_s,
            { u"mousemove"_s, u"--window"_s, dayWindow, QString::number(size.width() / 2),
                QString::number(size.height() / 2) });
        rows.push_back(
            measure(u"working day: day window active, pointer on it"_s, *kolvexa, desktop.workrave, seconds, true));

        workInXterm(desktop);
        closeWindow(dayWindow);
        rows.push_back(measure(
            u"working day: user types in the xterm, day window closed"_s, *kolvexa, desktop.workrave, seconds, true));
    }
    QString dayWindow;
    const auto kolvexa = startWorkingDay(desktop, root + u"/not-checked-in"_s, false, &dayWindow);
    if (!kolvexa)
        return false;
    // The ritual comes when the user shows up: a window as large as the screen.
    const QString ritual = awaitWindow(kolvexa->pid(), [](const QString &window) {
        userPresent();
        const QSize size = sizeOf(window);
        return size.width() >= 2560 && size.height() >= 1080;
    });
    if (ritual.isEmpty()) {
        std::fprintf(stderr, "the morning ritual did not come up\n");
        return false;
    }
    rows.push_back(
        measure(u"working day: morning ritual up, user present"_s, *kolvexa, desktop.workrave, seconds, true));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!only.isEmpty() && only != u"sample"_s && only != u"working"_s) {
        std::fprintf(stderr, "usage: measure_rest_cost [seconds] [sample|working]\n");
        return 2;
    }

    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, server.display());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    const QProcessEnvironment desktopEnvironment = homeIn(root.filePath(u"desktop"_s), environment);

    Program windowManager(u"openbox"_s, {}, desktopEnvironment);
    // A window mapped while openbox is still starting may stay unmapped: wait until it runs.
    for (int attempt = 0;
         attempt < 40 && !run(u"xprop"_s, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s }).contains(u"window id"_s);
         ++attempt)
        QThread::msleep(250);
    Program xterm(u"xterm"_s, { u"-geometry"_s, u"80x24+1500+700"_s }, desktopEnvironment);
    const QString workraveBinary = QStandardPaths::findExecutable(u"workrave"_s);
    std::unique_ptr<Program> workrave;
    if (!workraveBinary.isEmpty())
        workrave = std::make_unique<Program>(workraveBinary, QStringList(), desktopEnvironment);
    const Desktop desktop { environment, workrave.get(),
        awaitWindow(xterm.pid(), [](const QString &) { return true; }) };
    if (desktop.xtermWindow.isEmpty()) {
        std::fprintf(stderr, "the xterm did not appear\n");
        return 1;
    }

    std::vector<Row> rows;
    if (only != u"working"_s && !measureSampleDay(desktop, root.filePath(u"sample"_s), seconds, rows))
        return 1;
    if (only != u"sample"_s && !measureWorkingDay(desktop, root.filePath(u"working"_s), seconds, rows))
        return 1;

    std::printf("%d s per state%s\n", seconds, workrave ? "" : " (Workrave is not installed)");
    if (only != u"sample"_s) {
        std::printf("the working day %s\n",
            fakeTimeLibrary().isEmpty() ? "around the current time (libfaketime is not installed)"
                                        : "at 10:07 (libfaketime)");
    }
    std::printf("\n");
    std::printf("| state | Kolvexa CPU | Workrave CPU | Kolvexa RSS | Workrave RSS | Kolvexa anon + files + shared |\n"
                "|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const QString parts = row.kolvexa ? u"%1 + %2 + %3 MB"_s.arg(row.kolvexa->anonMB, 0, 'f', 1)
                                                .arg(row.kolvexa->filesMB, 0, 'f', 1)
                                                .arg(row.kolvexa->sharedMB, 0, 'f', 1)
                                          : u"—"_s;
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(row.state), qPrintable(cell(row.kolvexa, true)),
            qPrintable(cell(row.workrave, true)), qPrintable(cell(row.kolvexa, false)),
            qPrintable(cell(row.workrave, false)), qPrintable(parts));
    }
    return 0;
}
