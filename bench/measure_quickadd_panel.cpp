// Not a Google Benchmark: the quick-add panel on a private desktop (Xvfb, openbox without its own
// Alt+Space binding, an xterm in front). Printed are the time from a key press (xdotool
// alt+space) to the panel's first swapped frame and from the controller's toggle to it, the
// first (cold) and the median of the 20 after it (warm), and the CPU time of the process over a
// while (60 s unless a number of seconds is given) before the first press and after the panel
// was closed for the last time.

#include "X11BenchDesktop.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "planner/TextLookup.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/AttachmentIntake.h"
#include "quickadd/QuickAddController.h"
#include "state/AppState.h"
#include "system/DesktopEntryIndex.h"
#include "system/SystemClock.h"
#include "x11/X11WindowSystem.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

double cpuSeconds()
{
    rusage now {};
    getrusage(RUSAGE_SELF, &now);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(now.ru_utime) + seconds(now.ru_stime);
}

// Runs the event loop until `done` holds or the time is up; answers whether it held.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// openbox's own configuration without its Alt+Space binding, which would keep the key.
QString configWithoutAltSpace(const QTemporaryDir &folder)
{
    QFile defaults(u"/etc/xdg/openbox/rc.xml"_s);
    if (!defaults.open(QIODevice::ReadOnly))
        qFatal("no openbox configuration");
    QString config = QString::fromUtf8(defaults.readAll());
    config.remove(QRegularExpression(
        u"<keybind key=\"A-space\">.*?</keybind>"_s, QRegularExpression::DotMatchesEverythingOption));
    const QString path = folder.filePath(u"rc.xml"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        qFatal("cannot write the openbox configuration");
    return path;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.filePath(u"data"_s).toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    X11BenchDesktop desktop;
    desktop.start(1, { u"--config-file"_s, configWithoutAltSpace(folder) });

    SystemClock clock;
    const Calendar calendar(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    AppState::Options options;
    options.attachments = AttachmentFiles { folder.filePath(u"attachments"_s) };
    AppState state(nullptr, clock, calendar, options, CoreTexts::germanDefault, UiTexts());
    Texts texts(QLocale(QLocale::English));
    Motion motion(nullptr);
    AttachmentIntake::Options intakeOptions;
    intakeOptions.files = options.attachments;
    intakeOptions.pastedImageName = [] { return u"Pasted image"_s; };
    intakeOptions.openUrl = [](const QUrl &) {};
    AttachmentIntake intake(intakeOptions, clock);
    AttachmentActions actions(intake);
    QQmlEngine engine;
    EngineObjects::of(engine).set(&state).set(&texts).set(&motion).set(&actions);
    engine.addImportPath(u"qrc:/qt/qml"_s);
    DesktopEntryIndex directory;
    X11WindowSystem windows(directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    QuickAddController controller(windows, engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
    controller.start();
    if (!controller.hotKeyRegistered())
        qFatal("Alt+Space is not ours");

    // The first frame of each new panel.
    QElapsedTimer sinceStart;
    qint64 swappedAt = -1;
    QObject::connect(&controller, &QuickAddController::panelChanged, &controller, [&] {
        if (QQuickWindow *panel = controller.panel())
            QObject::connect(panel, &QQuickWindow::frameSwapped, panel, [&] {
                if (swappedAt < 0)
                    swappedAt = sinceStart.nsecsElapsed();
            });
    });
    const auto measure = [&](const std::function<void()> &open) {
        swappedAt = -1;
        sinceStart.start();
        open();
        if (!waitUntil([&] { return swappedAt >= 0; }))
            qFatal("the panel never showed");
        const double ms = double(swappedAt) / 1e6;
        controller.hide();
        waitUntil([&] { return !controller.panel(); });
        idle(300);
        return ms;
    };

    idle(2000);
    const double beforeStart = cpuSeconds();
    idle(seconds * 1000);
    const double cpuBefore = cpuSeconds() - beforeStart;

    QList<double> pressed;
    QList<double> toggled;
    for (int i = 0; i < 21; ++i) {
        pressed.append(measure([] { QProcess::startDetached(u"xdotool"_s, { u"key"_s, u"alt+space"_s }); }));
        toggled.append(measure([&] { controller.toggle(0); }));
    }

    idle(2000);
    const double afterStart = cpuSeconds();
    idle(seconds * 1000);
    const double cpuAfter = cpuSeconds() - afterStart;

    std::printf(
        "key press to first frame: cold %.1f ms, warm median %.1f ms (20)\n", pressed.first(), median(pressed.mid(1)));
    std::printf(
        "toggle to first frame: cold %.1f ms, warm median %.1f ms (20)\n", toggled.first(), median(toggled.mid(1)));
    std::printf("%d s idle before the first press: CPU %.3f s (%.4f %% of a core)\n", seconds, cpuBefore,
        100.0 * cpuBefore / seconds);
    std::printf("%d s idle after the panel closed: CPU %.3f s (%.4f %% of a core), panel %s\n", seconds, cpuAfter,
        100.0 * cpuAfter / seconds, controller.panel() ? "still there" : "gone");
    return 0;
}
