// A day crowded with 2,000 or 5,000 overlapping fixed events (a meeting every 15 seconds from
// 09:00, each an hour long), beside an ordinary day of eight: what grows with the square of the events. The
// conflict set in pairs (as it used to be found) beside the conflicting items and their count;
// the timeline's layout with its columns; and the state's replan with the events as fixed items.

#include "BenchMain.h"
#include "Clock.h"
#include "layout/TimelineLayout.h"
#include "planner/DayConflicts.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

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

const Calendar berlin(QTimeZone("Europe/Berlin"));
const QDate today(2026, 3, 2);

QList<PlanItem> events(int count)
{
    QList<PlanItem> items;
    const QDateTime nine = berlin.instant(today, 9 * 60);
    // An ordinary day's events lie an hour apart; a crowded day's 15 seconds.
    const int apart = count > 100 ? 15 : 3600;
    for (int i = 0; i < count; ++i) {
        PlanItem item;
        item.id = u"appleCalendar:e%1@2026-03-02"_s.arg(i);
        item.title = u"Event %1"_s.arg(i);
        item.start = nine.addSecs(qint64(i) * apart);
        item.duration = 3600;
        item.isFixed = true;
        item.source = ItemSource::AppleCalendar;
        item.sourceKeys = { u"appleCalendar:e%1"_s.arg(i) };
        items.append(item);
    }
    return items;
}

const QDateTime eight = berlin.instant(today, 8 * 60);

void conflictPairs(benchmark::State &state)
{
    const QList<PlanItem> items = events(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DayConflicts::itemIDs(DayConflicts::detect(items, eight)));
}

void conflictingItems(benchmark::State &state)
{
    const QList<PlanItem> items = events(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayConflicts::conflictingIDs(items, eight));
        benchmark::DoNotOptimize(DayConflicts::count(items, eight));
    }
}

void timelineLayout(benchmark::State &state)
{
    QList<TimelineLayout::Entry> entries;
    for (const PlanItem &item : events(int(state.range(0))))
        entries.append({ item.id, item.start, item.duration });
    for (auto _ : state)
        benchmark::DoNotOptimize(TimelineLayout(entries, eight, berlin.instant(today, 22 * 60), 60, 24));
}

void replan(benchmark::State &state)
{
    FixedClock clock(eight);
    AppState appState(nullptr, clock, berlin, AppState::Options {}, CoreTexts::germanDefault, UiTexts {});
    appState.setFixedEvents(events(int(state.range(0))));
    appState.replan();
    for (auto _ : state)
        appState.replan();
    state.counters["items"] = double(appState.plan().items.size());
}

} // namespace

BENCHMARK(conflictPairs)->Arg(8)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(conflictingItems)->Arg(8)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(timelineLayout)->Arg(8)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(replan)->Arg(8)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
