// The benchmarks' entry: every bench/*.cpp registers its benchmarks; this file runs them.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
