// How long the search for a reminder's next occurrence takes, by the age of the reminder. The
// search jumps over the steps that surely lie in the past, so its cost should not grow with age.

#include "model/Reminder.h"
#include "support/Calendar.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const Calendar &berlin()
{
    static const Calendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

// Completed on 5 March 2026 at 14:00, due `years` earlier at 09:00 (a 31st for monthly ones).
void nextOccurrence(benchmark::State &state, ReminderRepeat repeats)
{
    const int years = int(state.range(0));
    const QDate dueDay = repeats == ReminderRepeat::Monthly ? QDate(2026 - years, 1, 31) : QDate(2026 - years, 3, 5);
    const Reminder reminder { QStringLiteral("R"), QStringLiteral("Water the plants"), berlin().instant(dueDay, 9 * 60),
        repeats, 1, std::nullopt, std::nullopt };
    const QDateTime now = berlin().instant(QDate(2026, 3, 5), 14 * 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(reminder.next(now, berlin()));
}

void daily(benchmark::State &state)
{
    nextOccurrence(state, ReminderRepeat::Daily);
}
void weekly(benchmark::State &state)
{
    nextOccurrence(state, ReminderRepeat::Weekly);
}
void monthly(benchmark::State &state)
{
    nextOccurrence(state, ReminderRepeat::Monthly);
}

// For comparison: the rule walked step by step, as if every missed occurrence were tried.
void dailyStepByStep(benchmark::State &state)
{
    const int years = int(state.range(0));
    const QDateTime due = berlin().instant(QDate(2026 - years, 3, 5), 9 * 60);
    const QDateTime now = berlin().instant(QDate(2026, 3, 5), 14 * 60);
    for (auto _ : state) {
        QDateTime found;
        for (int k = 1; k <= 99'999; ++k) {
            const QDateTime candidate = berlin().addDays(due, k);
            if (candidate > now) {
                found = candidate;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(daily)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(300);
BENCHMARK(weekly)->Arg(0)->Arg(10)->Arg(100);
BENCHMARK(monthly)->Arg(0)->Arg(10)->Arg(100);
BENCHMARK(dailyStepByStep)->Arg(1)->Arg(10);

BENCHMARK_MAIN();
