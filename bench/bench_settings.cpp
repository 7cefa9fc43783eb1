// What switching the settings pane's section costs once every section was shown (warm), and how
// often the event loop wakes while the sidebar or the sources section stands on screen between
// two clock ticks (the scene runs no clock, so every wake-up is the pane's own).
//
// Run offscreen with the software backend:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/release/bench/bench_settings

#include "BenchLoop.h"
#include "BenchMain.h"
#include "DayWindowFixture.h"
#include "FakeSecretStore.h"
#include "FakeSidebarControl.h"
#include "settings/SettingsPanes.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace BenchLoop;
using namespace DayWindowFixture;

namespace {

// The settings view with every pane's services, on the given section.
struct SettingsScene
{
    DayWindowScene scene;
    FakeSecretStore secrets;
    FakeSidebarControl sidebar;
    std::unique_ptr<SettingsServices> services;

    explicit SettingsScene(const QString &section)
    {
        SettingsServices::Options options;
        options.secrets = &secrets;
        options.defaults = &scene.userDefaults();
        services = std::make_unique<SettingsServices>(std::move(options));
        scene.settingsServices = services.get();
        scene.sidebarControl = &sidebar;
        scene.install(SampleDay::Morning);
        scene.windowModel().setSettingsSectionName(section);
    }
    bool show() { return scene.showQml("import Kolvexa.Settings\nSettingsView {}\n", { 1280, 860 }); }
};

// Until the window has drawn the frame after a change.
void waitForFrame(const int &frames, int seen)
{
    QElapsedTimer wall;
    wall.start();
    while (frames == seen && wall.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_SectionSwitchWarm(benchmark::State &state)
{
    SettingsScene settings(u"general"_s);
    if (!settings.show()) {
        state.SkipWithError("the settings view did not load");
        return;
    }
    QStringList names;
    for (const SettingsSection section : SettingsPanes::sections())
        names.append(Json::rawValue(section));
    int frames = 0;
    QObject::connect(settings.scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    // Warm: every section once, so their types are compiled and their images cached.
    for (const QString &name : std::as_const(names)) {
        const int seen = frames;
        settings.scene.windowModel().setSettingsSectionName(name);
        waitForFrame(frames, seen);
    }
    qsizetype next = 0;
    for (auto _ : state) {
        const QString name = names.at(next++ % names.size());
        const int seen = frames;
        QElapsedTimer wall;
        wall.start();
        settings.scene.windowModel().setSettingsSectionName(name);
        waitForFrame(frames, seen);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SectionSwitchWarm)->UseManualTime()->Iterations(110)->Unit(benchmark::kMillisecond);

// The section standing on screen for the 30 seconds between two clock ticks.
void shownIdle(benchmark::State &state, const QString &section)
{
    SettingsScene settings(section);
    if (!settings.show()) {
        state.SkipWithError("the settings view did not load");
        return;
    }
    int frames = 0;
    int wakeUps = 0;
    QObject::connect(settings.scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&wakeUps] { ++wakeUps; });
    idle(1000);
    for (auto _ : state) {
        frames = 0;
        wakeUps = 0;
        idle(30'000);
        state.SetIterationTime(30.0);
        state.counters["frames_per_30s"] = frames;
        // One of them is the wait's own timer.
        state.counters["wakeups_per_30s"] = wakeUps;
    }
}

void BM_SidebarShownIdle(benchmark::State &state)
{
    shownIdle(state, u"sidebar"_s);
}
BENCHMARK(BM_SidebarShownIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_SourcesShownIdle(benchmark::State &state)
{
    shownIdle(state, u"sources"_s);
}
BENCHMARK(BM_SourcesShownIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
        argc, argv, [] { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); });
}
