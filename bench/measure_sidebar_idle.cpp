// Not a Google Benchmark: the sidebar beside the day window while nothing happens. The whole
// program (a dry run with the sample day at 10:40) runs on a private X server with openbox and an
// xterm. Measured for a while (60 s unless a number of seconds is given) in two states: the
// pointer resting on the sidebar (which widens under it and then stands) and the pointer on the
// xterm with the sidebar narrow. Printed per state: the frames of the sidebar and of the day
// window, the event loop's wake-ups grouped by the gap before them, the timer events, and at the
// end the resident memory with both windows shown.
//
//   dbus-run-session -- build/release/bench/measure_sidebar_idle [seconds]

#include "ProgramBench.h"
#include "Shell.h"
#include "sidebar/SidebarController.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

void movePointer(QPoint to)
{
    QProcess::execute(
        QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()) });
}

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Counts timer events delivered anywhere in the program.
class TimerCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

void measure(const char *state, int seconds, QQuickWindow *sidebar, QQuickWindow *day)
{
    int sidebarFrames = 0;
    int dayFrames = 0;
    const auto a = QObject::connect(sidebar, &QQuickWindow::frameSwapped, sidebar, [&] { ++sidebarFrames; });
    const auto b = QObject::connect(day, &QQuickWindow::frameSwapped, day, [&] { ++dayFrames; });
    QMap<qint64, int> gaps;
    QElapsedTimer sinceLast;
    sinceLast.start();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto c = QObject::connect(
        dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [&] { ++gaps[(sinceLast.restart() + 500) / 1000]; });
    TimerCount timers;
    qApp->installEventFilter(&timers);
    ProgramBench::runFor(seconds * 1000);
    qApp->removeEventFilter(&timers);
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    std::printf("%s, %d s: sidebar frames %d, day window frames %d, timer events %d\n", state, seconds, sidebarFrames,
        dayFrames, timers.count);
    for (auto gap = gaps.cbegin(); gap != gaps.cend(); ++gap)
        std::printf("  %3lld s after the previous: %d wake-ups\n", gap.key(), gap.value());
}

} // namespace

int main(int argc, char **argv)
{
    ProgramBench bench;
    if (!bench.isRunning())
        return 1;
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const int seconds = ProgramBench::seconds(argc, argv);
    X11BenchDesktop desktop;
    desktop.start(1);

    Shell::Options options {
        ProgramBench::sampleDay({ QStringLiteral("-kolvexaSuppressOverlays"), QStringLiteral("yes") }), {}, nullptr
    };
    options.config.version = QStringLiteral("1.0");
    options.config.build = QStringLiteral("1");
    Shell shell(app, std::move(options));
    if (shell.start())
        return 1;
    QQuickWindow *sidebar = shell.services().sidebarPanel();
    QQuickWindow *day = shell.dayWindow();
    if (!sidebar || !day)
        return 1;
    ProgramBench::waitPastStartUp();

    const QRect strip = shell.services().sidebar().restingStrip();
    movePointer(strip.center());
    ProgramBench::runFor(2000);
    measure("pointer resting on the sidebar", seconds, sidebar, day);

    QProcess::execute(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(desktop.firstWindow),
            QStringLiteral("20"), QStringLiteral("20") });
    ProgramBench::runFor(2000);
    measure("pointer on the xterm, sidebar narrow", seconds, sidebar, day);
    std::printf("resident memory, day window and sidebar shown: %.1f MB\n", residentMB());
    return 0;
}
