#pragma once

// The main() of a benchmark program: the Qt application the measured code needs, then Google
// Benchmark's own run over the program's arguments.

#include <benchmark/benchmark.h>

// `prepare` runs once the application stands, before any benchmark (say, to choose a renderer).
template<typename Application, typename Prepare = void (*)()>
int runBenchmarks(
    int argc, char **argv, Prepare prepare = [] {})
{
    Application app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
