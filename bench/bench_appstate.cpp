// One operation of the state end to end: snapshot, pure operation, write-back, replan; and the
// save that follows, with changed and with unchanged bytes. The state is the sample day with
// twelve weeks of progress history.

#include "BenchMain.h"
#include "Clock.h"
#include "sample/SampleData.h"
#include "state/AppState.h"
#include "storage/JSONStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    { }
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return 0; }

private:
    QDateTime m_now;
};

struct Fixture
{
    Fixture()
        : calendar(QTimeZone("Europe/Berlin"))
    {
        const QDateTime dayStart = calendar.startOfDay(QDate(2026, 3, 2));
        SampleData::Sample sample
            = SampleData::baseDay(StoredState {}, dayStart, 640, false, calendar, [] { return QUuid::createUuid(); });
        sample = SampleData::progress(sample.state, sample.now, calendar);
        sample.state.settings.onboardingDone = true;
        clock = std::make_unique<FixedClock>(sample.now);
        store = std::make_unique<JSONStore>(folder.filePath(QStringLiteral("state.json")));
        state = std::make_unique<AppState>(
            store.get(), *clock, calendar, AppState::Options {}, CoreTexts::germanDefault, UiTexts {});
        state->commit(sample.state, false);
        state->replan();
        for (const PlanItem &item : state->plan().items) {
            if (!item.isFixed && item.status == ItemStatus::Open && item.source != ItemSource::Routine
                && item.start > state->now()) {
                movable = item.id;
                break;
            }
        }
    }

    QTemporaryDir folder;
    Calendar calendar;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<JSONStore> store;
    std::unique_ptr<AppState> state;
    QString movable;
};

} // namespace

// Snapshot, placing a task block now, write-back and the replan that follows.
static void startNowAndReplan(benchmark::State &bench)
{
    Fixture fixture;
    for (auto _ : bench)
        fixture.state->startNow(fixture.movable, 30);
    bench.SetLabel(QStringLiteral("%1 items, %2 days of history")
                       .arg(fixture.state->plan().items.size())
                       .arg(fixture.state->history().size())
                       .toStdString());
}
BENCHMARK(startNowAndReplan)->Unit(benchmark::kMicrosecond);

// One replan alone.
static void replan(benchmark::State &bench)
{
    Fixture fixture;
    for (auto _ : bench)
        fixture.state->replan();
}
BENCHMARK(replan)->Unit(benchmark::kMicrosecond);

// Snapshot, marking done and the commit with its image bookkeeping (no replan); twice, back to
// where it began.
static void toggleDoneTwice(benchmark::State &bench)
{
    Fixture fixture;
    for (auto _ : bench) {
        fixture.state->toggleDone(fixture.movable);
        fixture.state->toggleDone(fixture.movable);
    }
}
BENCHMARK(toggleDoneTwice)->Unit(benchmark::kMicrosecond);

// Encoding and writing the file after a change.
static void saveChanged(benchmark::State &bench)
{
    Fixture fixture;
    for (auto _ : bench) {
        fixture.state->toggleDone(fixture.movable);
        fixture.state->saveNow();
    }
}
BENCHMARK(saveChanged)->Unit(benchmark::kMicrosecond);

// Encoding only: the bytes equal the last ones written, so nothing is written.
static void saveUnchanged(benchmark::State &bench)
{
    Fixture fixture;
    fixture.state->saveNow();
    for (auto _ : bench)
        fixture.state->saveNow();
}
BENCHMARK(saveUnchanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
