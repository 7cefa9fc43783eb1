/*
 * Times single calls of the calendar and text helpers, with the time zone and the strings built
 * before each loop.
 */
#include "model/TitleMatcher.h"
#include "support/Calendar.h"
#include "support/Text.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The planner resolves a local minute to an instant many times per pass.
static void BM_CalendarInstant(benchmark::State &state)
{
    const Calendar calendar { QTimeZone("Europe/Berlin") };
    // In Berlin the clocks jump from 02:00 to 03:00 on this day, so minutes 120 to 179 name no
    // real local time, and the loop meets them too.
    const QDate day(2025, 3, 30);
    int minute = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calendar.instant(day, minute));
        // Runs through 288 minutes, 0 to 1435, before it wraps.
        minute = (minute + 5) % 1440;
    }
}
BENCHMARK(BM_CalendarInstant);

static void BM_CalendarDate(benchmark::State &state)
{
    const Calendar calendar { QTimeZone("Europe/Berlin") };
    // 02:00 UTC on 30 March 2025, which is 04:00 in Berlin, one hour after the jump.
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1743300000, QTimeZone::utc());
    for (auto _ : state)
        benchmark::DoNotOptimize(calendar.date(instant));
}
BENCHMARK(BM_CalendarDate);

static void BM_TextFold(benchmark::State &state)
{
    const QString title = u"Wöchentliches Team-Meeting (Café-Runde) 2"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Text::fold(title));
}
BENCHMARK(BM_TextFold);

static void BM_TitleMatch(benchmark::State &state)
{
    const QString a = u"Wöchentliches Team-Meeting 2"_s;
    const QString b = u"team meeting"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(TitleMatcher::match(a, b));
}
BENCHMARK(BM_TitleMatch);
BENCHMARK_MAIN();
