// What the status pill costs while it stands on a private desktop: a coming block's row, a
// hard-mode row and a pinned card, each with the pointer away, for 10 seconds (frames, CPU and
// whether a wait is armed); a thousand repeats of the same content (frames and resizes); and the
// first show and the first unfold to their first frames.
//
// Run with Xvfb, openbox and xterm installed: build/release/bench/bench_pillidle

#include "BenchLoop.h"
#include "LocalTime.h"
#include "SimulatedClock.h"
#include "X11BenchDesktop.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "pill/StatusPillController.h"
#include "pill/StatusPillModel.h"
#include "planner/TextLookup.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/AttachmentIntake.h"
#include "state/AppState.h"
#include "system/DesktopEntryIndex.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "x11/X11WindowSystem.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace BenchLoop;

namespace {

// Drives real status pills on an X server of its own and measures how soon they draw and what they
// cost at rest. main fills one Rig on its stack and publishes it through rig; each benchmark makes
// pills from it with makePill, spins the event loop with waitFor or idle, and watches the
// frameSwapped signal of the pill's panel. Times are set by hand, since much of each pass is
// waiting. All pills share one QML engine, so the order in which the benchmarks are registered
// decides which of them meets a cold scene.
const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");

// Members are destroyed in reverse order of declaration: the engine before the objects handed to
// it, the actions before the intake they are built on, the state before its clock. The window
// system is only borrowed from main.
struct Rig
{
    SimulatedClock wallClock { LocalTime::at(berlin, u"2025-03-04 08:55"_s) };
    SystemClock clock;
    QtTimerSource timers;
    Texts texts { QLocale(QLocale::English, QLocale::Germany) };
    Motion motion { nullptr };
    std::unique_ptr<AppState> state;
    std::unique_ptr<AttachmentIntake> intake;
    std::unique_ptr<AttachmentActions> actions;
    std::unique_ptr<QQmlEngine> engine;
    X11WindowSystem *windowSystem = nullptr;
    PlanItem block;
};

// Benchmark functions take nothing but the benchmark's own state, so they reach the rig through
// this pointer. It is set only while main runs the benchmarks.
Rig *rig = nullptr;

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // Asked once more, so a condition met by the last batch of events still counts when the time
    // is up.
    return done();
}

void moveTo(QPoint point)
{
    QProcess::execute(u"xdotool"_s, { u"mousemove"_s, QString::number(point.x()), QString::number(point.y()) });
}

std::unique_ptr<StatusPillController> makePill()
{
    // The options carry bare pointers into the rig, so a pill must be gone before the rig is. The
    // caller owns the pill.
    StatusPillController::Options options;
    options.windowSystem = rig->windowSystem;
    options.timers = &rig->timers;
    options.clock = &rig->clock;
    options.state = rig->state.get();
    options.texts = &rig->texts;
    auto pill = std::make_unique<StatusPillController>(options);
    pill->setEngine(rig->engine.get());
    return pill;
}

StatusPillContent upcoming(int minutes)
{
    // The minutes are taken as given and not worked out from a clock, so calls with the same
    // number describe the same content, which BM_EqualShows relies on.
    return { StatusPillContent::Upcoming { BannerInfo { rig->block, minutes } } };
}

// A new pill's show up to its panel's first frame, in seconds.
double showToFirstFrame()
{
    auto pill = makePill();
    bool drawn = false;
    QElapsedTimer timer;
    timer.start();
    pill->show(upcoming(4), {});
    QObject::connect(pill->panel(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    waitFor([&] { return drawn; });
    // SetIterationTime wants seconds: 85,000,000 ns become 0.085, reported as 85 ms.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    pill->hide(true);
    return seconds;
}

// The first show of the process: the panel's scene is compiled and made, then drawn.
void BM_FirstShowToFirstFrame(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(showToFirstFrame());
}

// A show of a new pill once the process has drawn windows and made the pill's scene before, as in
// the program, where the day window and the sidebar come first.
void BM_LaterShowToFirstFrame(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(showToFirstFrame());
}

// The first unfold of the process: the card's scene is made, the panel grows, the card drawn.
void BM_FirstUnfoldToFrame(benchmark::State &state)
{
    for (auto _ : state) {
        auto pill = makePill();
        bool drawn = false;
        pill->show(upcoming(4), {});
        QObject::connect(pill->panel(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        waitFor([&] { return drawn; });
        const int rowHeight = pill->panel()->height();
        // Cleared, or the row's own first frame would count for the wait below.
        drawn = false;
        QElapsedTimer timer;
        timer.start();
        pill->openForPreview();
        // Both are needed: the height may change before the card is drawn, and a frame alone may
        // still show the row.
        waitFor([&] { return drawn && pill->panel()->height() > rowHeight; });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        pill->hide(true);
    }
}

void standingStill(benchmark::State &state, const StatusPillContent &content, bool pinned)
{
    auto pill = makePill();
    pill->show(content, {});
    waitFor([&] { return pill->panel()->isExposed(); });
    if (pinned) {
        // The real pointer unfolds the row by hovering, 200 px right of and 20 px below the
        // panel's corner: a panel at (700, 10) is hit at (900, 30).
        moveTo(pill->panel()->geometry().topLeft() + QPoint(200, 20));
        waitFor([&] { return pill->model().expanded(); });
        pill->card().pin(rig->block.id, false);
    }
    // Away from the pill, so that a row can stay folded and a card has only its pin to hold it
    // open. The expanded counter tells which state was measured.
    moveTo({ 100, 900 });
    // Gives the frames and timers of showing and unfolding time to run out before the counting
    // starts.
    idle(1500);
    int frames = 0;
    QObject::connect(pill->panel(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    for (auto _ : state) {
        frames = 0;
        const double before = cpuMs();
        idle(10'000);
        const double spent = cpuMs() - before;
        state.SetIterationTime(10.0);
        // Milliseconds of CPU over 10,000 ms, times 100: 25 ms spent make 0.25 percent.
        state.counters["cpu_percent"] = spent / 100.0;
        state.counters["frames"] = frames;
        state.counters["armed_waits"] = pill->waiting() ? 1 : 0;
        state.counters["expanded"] = pill->model().expanded() ? 1 : 0;
    }
    pill->hide(true);
}

void BM_UpcomingRowIdle(benchmark::State &state)
{
    standingStill(state, upcoming(4), false);
}

void BM_HardModeRowIdle(benchmark::State &state)
{
    standingStill(state, { StatusPillContent::HardMode { rig->block } }, false);
}

void BM_PinnedCardIdle(benchmark::State &state)
{
    standingStill(state, upcoming(4), true);
}

// The engine repeats its content every step: a shown pill only takes the new callbacks.
void BM_EqualShows(benchmark::State &state)
{
    auto pill = makePill();
    pill->show(upcoming(4), {});
    waitFor([&] { return pill->panel()->isExposed(); });
    idle(500);
    int frames = 0;
    int resizes = 0;
    QObject::connect(pill->panel(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    // A change of both height and width counts as two resizes.
    QObject::connect(pill->panel(), &QWindow::heightChanged, [&resizes] { ++resizes; });
    QObject::connect(pill->panel(), &QWindow::widthChanged, [&resizes] { ++resizes; });
    for (auto _ : state) {
        frames = resizes = 0;
        QElapsedTimer timer;
        timer.start();
        // The loop processes no events between the shows, so a repaint they leave pending is drawn
        // in the idle below and counted there.
        for (int i = 0; i < 1000; ++i)
            pill->show(upcoming(4), { [] {}, [] {}, [] {} });
        // Read before the idle, and for all thousand shows together: 500 µs mean 0.5 µs a show.
        const double spent = double(timer.nsecsElapsed()) / 1e9;
        idle(300);
        state.SetIterationTime(spent);
        state.counters["frames"] = frames;
        state.counters["resizes"] = resizes;
    }
    pill->hide(true);
}

} // namespace

// Google Benchmark runs these in the order of registration. The two first-time cases lead and run
// once, as a further pass would find the scenes made; if a filter skips them, the first later show
// is the cold one.
BENCHMARK(BM_FirstShowToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUnfoldToFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterShowToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualShows)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpcomingRowIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HardModeRowIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PinnedCardIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    // Must be up before the application, which connects to the display in its constructor.
    XServer server;
    if (!server.isRunning())
        return 1;
    QTemporaryDir home;
    // Qt reads the platform when the application is made, so the environment is set before that.
    // The data folder is a temporary one.
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    X11BenchDesktop desktop;
    desktop.start(1);
    DesktopEntryIndex index;
    X11WindowSystem system(index, QDBusConnection::systemBus(), QDBusConnection::sessionBus());

    // Declared after the application and the window system, so it is destroyed before both.
    Rig shared;
    AppState::Options options;
    options.attachments = AttachmentFiles { home.filePath(u"attachments"_s) };
    shared.state
        = std::make_unique<AppState>(nullptr, shared.wallClock, berlin, options, CoreTexts::germanDefault, UiTexts());
    shared.block.id = u"offer"_s;
    shared.block.title = u"Write the offer"_s;
    shared.block.category = Category::Sales;
    shared.block.start = LocalTime::at(berlin, u"2025-03-04 09:00"_s);
    shared.block.duration = 1800;
    shared.block.firstStep = u"Open the draft"_s;
    DayPlan plan = shared.state->plan();
    plan.items = { shared.block };
    shared.state->setPlan(plan);
    shared.texts.setLanguage(u"en"_s);
    AttachmentIntake::Options intake;
    intake.files = options.attachments;
    intake.pastedImageName = [] { return u"Pasted image"_s; };
    intake.openUrl = [](const QUrl &) {};
    shared.intake = std::make_unique<AttachmentIntake>(intake, shared.wallClock);
    shared.actions = std::make_unique<AttachmentActions>(*shared.intake);
    shared.engine = std::make_unique<QQmlEngine>();
    EngineObjects::of(*shared.engine)
        .set(shared.state.get())
        .set(&shared.texts)
        .set(&shared.motion)
        .set(shared.actions.get());
    shared.engine->addImportPath(u"qrc:/qt/qml"_s);
    shared.windowSystem = &system;
    rig = &shared;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig = nullptr;
    return 0;
}
