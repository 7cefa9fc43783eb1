// Measures the Feierabend screen as the overlay shows it: the CPU time per minute while it stands
// on every display (its glows breathing, its pulsing dots, its reload every five seconds), the
// frames drawn, and the resident memory before and with the overlays. Not a Google Benchmark.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
//       build/release/bench/measure_feierabend_screen [displays 1|2] [seconds] [still]
//
// One display is 1440 × 900; two are 1920 × 1080 beside 1280 × 1024. "still" turns reduce motion
// on, under which nothing should be drawn between two reloads.

#include "FakeWindowSystem.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "planner/TextLookup.h"
#include "state/AppState.h"
#include "system/SystemClock.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayWindows.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The offscreen platform's displays; before the application is made.
void useDisplays(int count)
{
    const QString path = QDir::temp().filePath(u"kolvexa-measure-%1.json"_s.arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(count > 1 ? R"({"screens": [{"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080},
                     {"name": "right", "x": 1920, "y": 0, "width": 1280, "height": 1024}]})"
                         : R"({"screens": [{"name": "one", "x": 0, "y": 0, "width": 1440, "height": 900}]})");
    file.close();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}

// An evening with locked tools, two long runs, six saved hand-offs and one agent still writing.
Screen::Feierabend screen(const QDateTime &now)
{
    Screen::Feierabend screen;
    screen.info.jokersTotal = 2;
    screen.info.jokersRemaining = 1;
    screen.info.jokerMinutes = 15;
    screen.info.doneCount = 4;
    screen.info.totalCount = 6;
    PlanItem dinner;
    dinner.id = u"e1"_s;
    dinner.title = u"Dinner"_s;
    dinner.start = now.addSecs(3600);
    dinner.duration = 3600;
    dinner.category = Category::Family;
    screen.info.evening = { dinner };
    FeierabendContent content;
    content.apps = { { u"codex"_s, std::nullopt, u"Codex"_s, true },
        { u"claude-code"_s, std::nullopt, u"Claude Code"_s, false } };
    for (int i = 0; i < 2; ++i) {
        LongRunSummary run;
        run.id = u"run%1"_s.arg(i);
        run.project = u"project-%1"_s.arg(i);
        run.progress = 30 + 20 * i;
        run.since = now.addSecs(-3600);
        content.running.append(run);
    }
    for (int i = 0; i < 6; ++i) {
        HandoffSummary handoff;
        handoff.id = u"/handoffs/%1.md"_s.arg(i);
        handoff.project = u"project-%1"_s.arg(i);
        handoff.created = now.addSecs(-600);
        handoff.stoppedAt = u"Stopped after the tests passed."_s;
        handoff.next = u"Write the release note"_s;
        content.handoffs.append(handoff);
    }
    content.writing = 1;
    screen.content = content;
    screen.actions.content = [content](const QSet<QString> &) { return content; };
    return screen;
}

} // namespace

int main(int argc, char *argv[])
{
    const int displays = argc > 1 ? std::clamp(atoi(argv[1]), 1, 2) : 1;
    const int seconds = argc > 2 ? std::max(5, atoi(argv[2])) : 60;
    const bool still = argc > 3 && QByteArray(argv[3]) == "still";
    useDisplays(displays);
    QGuiApplication app(argc, argv);

    SystemClock clock;
    const Calendar calendar { QTimeZone::systemTimeZone() };
    AppState state(nullptr, clock, calendar, AppState::Options {}, CoreTexts::germanDefault, UiTexts());
    Texts texts(QLocale(u"en_GB"_s));
    texts.setLanguage(u"en"_s);
    Motion motion(nullptr);
    motion.setReduceMotion(still);
    // Never away: the screen's mascot moves while its window is watched.
    AmbientPolicy ambient(nullptr, nullptr);
    QQmlEngine engine;
    EngineObjects::of(engine).set(&state).set(&texts).set(&motion).set(&ambient);
    engine.addImportPath(u"qrc:/qt/qml"_s);
    FakeWindowSystem windows;
    OverlayWindows host(windows);
    host.setEngine(&engine);
    OverlayController overlay(host, false);

    malloc_trim(0);
    const double before = residentMiB();
    overlay.present(std::nullopt, {}, {}, screen(clock.now()));

    int frames = 0;
    for (QQuickWindow *window : host.windows())
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&frames] { ++frames; });
    double cpuAtStart = 0;
    double shown = 0;
    // Three seconds for the first frames and the sections' entrance, then the measured stretch.
    QTimer::singleShot(3000, &app, [&] {
        shown = residentMiB();
        frames = 0;
        cpuAtStart = cpuSeconds();
        QTimer::singleShot(seconds * 1000, &app, [&] {
            const double used = cpuSeconds() - cpuAtStart;
            std::printf("displays=%d motion=%s backend=%s: %5.2f s CPU per minute, %5.2f %% of one core, "
                        "%5.2f frames/s; resident %.1f MiB before, %.1f MiB with the overlays (+%.1f)\n",
                displays, still ? "reduced" : "full",
                qPrintable(
                    QQuickWindow::sceneGraphBackend().isEmpty() ? u"default"_s : QQuickWindow::sceneGraphBackend()),
                used * 60.0 / seconds, used * 100.0 / seconds, double(frames) / seconds, before, shown, shown - before);
            app.quit();
        });
    });
    return app.exec();
}
