#pragma once

// The main() of a benchmark program: the Qt application the measured code needs, then Google
// Benchmark's own run over the program's arguments.

#include <benchmark/benchmark.h>

template<typename Application> int runBenchmarks(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
