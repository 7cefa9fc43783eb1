// One planning pass over a typical day and over a heavy one, first thing in the morning and as a
// replan later in the day with the first plan as the previous one.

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
BENCHMARK(hostileMinutes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
