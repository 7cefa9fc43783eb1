// What the day window costs while it stands on screen between two clock ticks, what one clock
// tick costs, and what memory the window's scene holds and gives back when it is closed; and
// what the first-run wizard costs while one of its pages stands open between two clock ticks.
//
// Run offscreen with the software backend:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/release/bench/bench_dayidle

#include "BenchLoop.h"
#include "BenchMain.h"
#include "DayWindowFixture.h"
#include "FakeWindowSystem.h"
#include "WorkingDay.h"
#include "kit/ProgressArc.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>

using namespace Qt::StringLiterals;
using namespace BenchLoop;
using namespace DayWindowFixture;

namespace {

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

// Lets the event loop run for a while, as the program does between ticks: it sleeps unless
// something wakes it.
void visibleIdle(benchmark::State &state, bool reduceMotion)
{
    DayWindowScene scene;
    scene.motion().setReduceMotion(reduceMotion);
    scene.install(SampleDay::Morning);
    scene.show(u"DayWindow"_s);
    int frames = 0;
    QObject::connect(scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    idle(1000);
    for (auto _ : state) {
        frames = 0;
        const double before = cpuMs();
        idle(10'000);
        const double spent = cpuMs() - before;
        state.SetIterationTime(10.0);
        state.counters["cpu_ms_per_s"] = spent / 10.0;
        state.counters["cpu_percent"] = spent / 100.0;
        state.counters["frames_per_s"] = frames / 10.0;
    }
}

// The same process without any window, as the floor the measurement stands on.
void BM_NoWindowIdle(benchmark::State &state)
{
    for (auto _ : state) {
        const double before = cpuMs();
        idle(10'000);
        const double spent = cpuMs() - before;
        state.SetIterationTime(10.0);
        state.counters["cpu_ms_per_s"] = spent / 10.0;
        state.counters["cpu_percent"] = spent / 100.0;
    }
}
BENCHMARK(BM_NoWindowIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_VisibleIdleNothingAnimating(benchmark::State &state)
{
    visibleIdle(state, true);
}
BENCHMARK(BM_VisibleIdleNothingAnimating)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// For comparison: the same with the mascot breathing in the navigation column.
void BM_VisibleIdleMascotBreathing(benchmark::State &state)
{
    visibleIdle(state, false);
}
BENCHMARK(BM_VisibleIdleMascotBreathing)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The wizard on one of its pages, standing open for the 30 seconds between two clock ticks:
// the frames it draws and how often the event loop wakes, in front or behind another window
// (still exposed, as on X11, but no longer the active one).
void onboardingIdle(benchmark::State &state, const QString &step, bool inFront)
{
    DayWindowScene scene;
    FakeWindowSystem windowSystem;
    scene.windowSystem = &windowSystem;
    scene.motion().setReduceMotion(false);
    scene.windowModel().setOnboardingStep(step);
    if (!scene.showQml("import Kolvexa.Onboarding\nOnboardingView {}\n", { 1280, 860 })) {
        state.SkipWithError("the wizard did not load");
        return;
    }
    QWindow other;
    other.resize(640, 480);
    if (inFront) {
        scene.window()->requestActivate();
    } else {
        other.show();
        other.requestActivate();
    }
    idle(500);
    if (scene.window()->isActive() != inFront) {
        state.SkipWithError("the window did not come to the place asked for");
        return;
    }
    int frames = 0;
    int wakeUps = 0;
    QObject::connect(scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&wakeUps] { ++wakeUps; });
    idle(1000);
    for (auto _ : state) {
        frames = 0;
        wakeUps = 0;
        const double before = cpuMs();
        idle(30'000);
        const double spent = cpuMs() - before;
        state.SetIterationTime(30.0);
        state.counters["cpu_ms_per_s"] = spent / 30.0;
        state.counters["frames_per_30s"] = frames;
        state.counters["wakeups_per_30s"] = wakeUps;
    }
}

void BM_OnboardingWelcomeBehindAnotherWindow(benchmark::State &state)
{
    onboardingIdle(state, u"welcome"_s, false);
}
BENCHMARK(BM_OnboardingWelcomeBehindAnotherWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_OnboardingPermissionsBehindAnotherWindow(benchmark::State &state)
{
    onboardingIdle(state, u"permissions"_s, false);
}
BENCHMARK(BM_OnboardingPermissionsBehindAnotherWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// For comparison: the welcome page in front, its mascot breathing.
void BM_OnboardingWelcomeInFront(benchmark::State &state)
{
    onboardingIdle(state, u"welcome"_s, true);
}
BENCHMARK(BM_OnboardingWelcomeInFront)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// One clock tick: the state's time moves 30 seconds, every view model recomputes once and the
// window draws the moved now line.
void clockTick(
    benchmark::State &state, const std::function<void(DayWindowScene &)> &install,
    const std::function<void(DayWindowScene &)> &show = [](DayWindowScene &scene) { scene.show(u"DayWindow"_s); })
{
    DayWindowScene scene;
    install(scene);
    show(scene);
    int frames = 0;
    QObject::connect(scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    idle(500);
    for (auto _ : state) {
        const int seen = frames;
        const double before = cpuMs();
        scene.clock().advance(30'000);
        scene.state().setNow(scene.clock().now());
        // Asleep until the frame is shown, as the program waits for it, and a little past it
        // for any frame that follows; polling for it would count the polling.
        QEventLoop shown;
        const QMetaObject::Connection swapped
            = QObject::connect(scene.window(), &QQuickWindow::frameSwapped, &shown, &QEventLoop::quit);
        QTimer::singleShot(2000, &shown, &QEventLoop::quit);
        if (frames == seen)
            shown.exec();
        QObject::disconnect(swapped);
        idle(100);
        state.SetIterationTime((cpuMs() - before) / 1000.0);
    }
}

// In the sample morning.
void BM_ClockTick(benchmark::State &state)
{
    clockTick(state, [](DayWindowScene &scene) { scene.install(SampleDay::Morning); });
}
BENCHMARK(BM_ClockTick)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// An ordinary working day at 10:07, seven minutes into its meeting.
void installWorkingDay(DayWindowScene &scene)
{
    const QDateTime now = scene.at(10, 7);
    scene.clock().set(now);
    scene.state().setNow(now);
    scene.state().setSnapshot(WorkingDay::storedState(now, scene.calendar(), true));
}

// In the working day.
void BM_ClockTickWorkingDay(benchmark::State &state)
{
    clockTick(state, installWorkingDay);
}
BENCHMARK(BM_ClockTickWorkingDay)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The narrow sidebar on its own in the same working day.
void BM_ClockTickSidebarWorkingDay(benchmark::State &state)
{
    clockTick(state, installWorkingDay, [](DayWindowScene &scene) {
        scene.showQml("import Kolvexa.Sidebar\nSidebarNarrowView {}\n", { 80, 900 });
    });
}
BENCHMARK(BM_ClockTickSidebarWorkingDay)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The now card's ring at one tick of the clock: a running hour moves it by 1/120.
void BM_RingTick(benchmark::State &state)
{
    ProgressArc ring;
    ring.setSize({ 96, 96 });
    ring.setColor(QColor(0x5B, 0x8C, 0xFF));
    ring.setTrackColor(QColor(255, 255, 255, 30));
    ring.setLineWidth(9);
    qreal progress = 0.1;
    for (auto _ : state) {
        progress = progress < 0.99 ? progress + 1.0 / 120 : 0.1;
        ring.setProgress(progress);
        benchmark::DoNotOptimize(ring.render({ 96, 96 }).constBits());
    }
}
BENCHMARK(BM_RingTick)->Unit(benchmark::kMicrosecond);

// Resident memory before the window exists, while it shows the day and after it was closed,
// twice: the first showing also loads the QML types and fonts once for the life of the process.
void BM_SceneMemory(benchmark::State &state)
{
    for (auto _ : state) {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        const auto measure = [] {
            idle(500);
            malloc_trim(0);
            return residentMiB();
        };
        state.counters["rss_0_before_MiB"] = measure();
        scene.show(u"DayWindow"_s);
        state.counters["rss_1_shown_MiB"] = measure();
        scene.window()->close();
        state.counters["rss_2_closed_MiB"] = measure();
        scene.window()->show();
        state.counters["rss_3_shown_again_MiB"] = measure();
        scene.window()->close();
        state.counters["rss_4_closed_again_MiB"] = measure();
        // What the engine would give back on top if it dropped the compiled types no view uses.
        scene.engine()->collectGarbage();
        scene.engine()->trimComponentCache();
        state.counters["rss_5_closed_trimmed_MiB"] = measure();
        state.SetIterationTime(1);
    }
}
BENCHMARK(BM_SceneMemory)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
        argc, argv, [] { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); });
}
