// One evaluation of the focus guard's rules, as the engine runs it every five seconds: on the
// sample day at the moment the program shows it, and on a dense day of 40 blocks late in the
// afternoon with a break block running and jokers counted. Then the engine's whole tick on the
// same days, with a window system and overlay windows that do nothing.

#include "FakeWindowSystem.h"
#include "SimulatedClock.h"
#include "model/StoredState.h"
#include "sample/SampleData.h"
#include "state/AppState.h"
#include "transitions/AppBlocker.h"
#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayHost.h"
#include "transitions/TransitionEngine.h"
#include "transitions/TransitionPolicy.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const Calendar berlin(QTimeZone("Europe/Berlin"));
const QDate day(2026, 3, 2);

DayRecord jokersSpent(const QString &key, int jokers)
{
    DayRecord record;
    record.day = key;
    record.jokersUsed = jokers;
    return record;
}

TransitionInput withMemory(TransitionInput input)
{
    input.calendar = berlin;
    input.frontmostIsBlocked = true;
    input.lastActivity = input.now;
    input.sittingSeconds = 3000;
    input.sittingSegments = { { u"code"_s, 2000 }, { u"firefox"_s, 1000 } };
    input.memory.rollIfNeeded(input.now, berlin);
    return input;
}

TransitionInput sampleDay()
{
    int counter = 0;
    const auto newUuid = [&counter]() mutable {
        return QUuid::fromString(u"00000000-0000-0000-0000-%1"_s.arg(++counter, 12, 10, QLatin1Char('0')));
    };
    const SampleData::Sample sample
        = SampleData::baseDay(StoredState {}, berlin.startOfDay(day), 10 * 60 + 40, false, berlin, newUuid);
    TransitionInput input;
    input.now = sample.now;
    input.items = sample.state.plan.items;
    input.settings = sample.state.settings;
    return withMemory(input);
}

TransitionInput denseDay()
{
    TransitionInput input;
    const QList<Category> categories { Category::Focus, Category::Pause, Category::Sales, Category::Family,
        Category::Project, Category::Body };
    for (int i = 0; i < 40; ++i) {
        PlanItem item;
        item.id = u"item-%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        item.title = item.id;
        item.category = categories.at(i % categories.size());
        item.start = berlin.instant(day, 7 * 60 + i * 20);
        item.duration = 20 * 60;
        item.status = i % 5 == 0 ? ItemStatus::Done : ItemStatus::Open;
        item.postponeCount = i % 4;
        input.items.append(item);
    }
    // 16:10: a pause block has been running for ten minutes, one joker is spent.
    input.now = berlin.instant(day, 16 * 60 + 10);
    input.history.insert(u"2026-03-02"_s, jokersSpent(u"2026-03-02"_s, 1));
    input = withMemory(input);
    input.memory.acked.insert(Ack::overlay(u"item-27"_s));
    return input;
}

void evaluate(benchmark::State &state, const TransitionInput &input)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TransitionPolicy::evaluate(input));
}

void evaluateSampleDay(benchmark::State &state)
{
    evaluate(state, sampleDay());
}

void evaluateDenseDay(benchmark::State &state)
{
    evaluate(state, denseDay());
}

class QuietHost : public OverlayHost
{
public:
    void show(const ScreenContent &, OverlayClock *, const std::function<void()> &) override { }
    void clear() override { }
};

// The engine over the day's plan and settings, in memory: no state file, no stored memory, no
// journal written.
void tick(benchmark::State &state, const TransitionInput &day)
{
    SimulatedClock clock(day.now);
    StoredState document;
    document.settings = day.settings;
    document.settings.onboardingDone = true;
    document.settings.blockedBundleIDs = { u"code"_s };
    document.plan.day = berlin.date(day.now).toString(Qt::ISODate);
    document.plan.items = day.items;
    document.history = day.history;
    AppState appState(nullptr, clock, berlin, {}, CoreTexts::germanDefault, {});
    appState.setSnapshot(document);
    appState.setNow(day.now);
    FakeWindowSystem windows;
    windows.running = { u"code"_s };
    windows.bringToFront(u"code"_s);
    QuietHost host;
    OverlayController overlay(host, false);
    AppBlocker blocker(windows, {});
    FeierabendStatus status(nullptr);
    TransitionEngine::Options options;
    options.state = &appState;
    options.clock = &clock;
    options.overlay = &overlay;
    options.blocker = &blocker;
    options.windowSystem = &windows;
    options.status = &status;
    options.sampleMode = true;
    TransitionEngine engine(std::move(options));
    engine.start();
    for (auto _ : state) {
        clock.advance(5000);
        engine.tick();
    }
}

void tickSampleDay(benchmark::State &state)
{
    tick(state, sampleDay());
}

void tickDenseDay(benchmark::State &state)
{
    tick(state, denseDay());
}

} // namespace

BENCHMARK(evaluateSampleDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(evaluateDenseDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(tickSampleDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(tickDenseDay)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
