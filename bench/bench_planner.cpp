// One planning pass over a typical day and over a heavy one, first thing in the morning and as a
// replan later in the day with the first plan as the previous one; and over a day crowded with
// thousands of overlapping calendar events.

#include "PlannerDays.h"

#include <benchmark/benchmark.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using PlannerDays::makeDay;

// The same day at 11:00, with the first plan of the morning as the previous one.
PlannerInput replanOf(PlannerInput input)
{
    input.previous = Planner::run(input);
    input.now = input.calendar.instant(QDate(2026, 3, 2), 11 * 60);
    return input;
}

void runPass(benchmark::State &state, const PlannerInput &input)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Planner::run(input));
}

void typicalDay(benchmark::State &state)
{
    runPass(state, makeDay(8, 20, 6));
}
void heavyDay(benchmark::State &state)
{
    runPass(state, makeDay(30, 500, 50));
}
void typicalReplan(benchmark::State &state)
{
    runPass(state, replanOf(makeDay(8, 20, 6)));
}
void heavyReplan(benchmark::State &state)
{
    runPass(state, replanOf(makeDay(30, 500, 50)));
}

// The typical day with a crowd of calendar events from 10:00, each an hour long, their starts
// spread over two hours: one calendar, every title its own.
PlannerInput crowdedDay(int events)
{
    PlannerInput input = makeDay(8, 20, 6);
    const QDate date(2026, 3, 2);
    const QDateTime ten = input.calendar.instant(date, 10 * 60);
    for (int i = 0; i < events; ++i) {
        PlanItem event;
        event.id = u"crowd-%1"_s.arg(i);
        event.title = u"Termin %1"_s.arg(i);
        event.category = Category::Focus;
        event.start = ten.addSecs(qint64(i) * 7200 / events);
        event.duration = 3600;
        event.isFixed = true;
        event.source = ItemSource::AppleCalendar;
        event.sourceKeys = { u"apple:"_s + event.id };
        input.fixedEvents.append(event);
    }
    return input;
}
void crowdedPass(benchmark::State &state)
{
    runPass(state, crowdedDay(int(state.range(0))));
}
void crowdedReplan(benchmark::State &state)
{
    PlannerInput input = replanOf(crowdedDay(int(state.range(0))));
    input.reorder = true;
    runPass(state, input);
}

// A hand-edited file: a sick workday whose work end and routine windows hold values near 2^31.
void hostileMinutes(benchmark::State &state)
{
    PlannerInput input = makeDay(8, 20, 6);
    input.checkIn.reset();
    input.settings.workEnd = std::numeric_limits<int>::max();
    input.settings.sleepDefault = std::numeric_limits<int>::max();
    input.health.status = HealthStatus::sick(u"2026-03-02"_s, SickSeverity::Light);
    for (Routine &routine : input.routines) {
        routine.anchor = RoutineAnchor::BeforeSleep;
        routine.windowStart = std::numeric_limits<int>::min();
        routine.windowEnd = std::numeric_limits<int>::max();
    }
    runPass(state, input);
}

} // namespace

BENCHMARK(typicalDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(heavyDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(typicalReplan)->Unit(benchmark::kMicrosecond);
BENCHMARK(heavyReplan)->Unit(benchmark::kMicrosecond);
BENCHMARK(crowdedPass)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(crowdedReplan)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(hostileMinutes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
