/*
 * Times parsing one whole-second UTC timestamp, with the string built once outside the timed loop.
 */
#include "support/Json.h"

#include <benchmark/benchmark.h>

static void parseInstant(benchmark::State &state)
{
    const QString text = QStringLiteral("2026-12-14T08:30:00Z");
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parseInstant(text));
}
BENCHMARK(parseInstant);

BENCHMARK_MAIN();
