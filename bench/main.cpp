// The benchmarks' entry: every bench/*.cpp registers its benchmarks; this file runs them. Started
// with --startup-probe HOST it is instead one fresh client process of the start-up benchmark
// (StartupBench.cpp).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

int runStartupProbe(const std::string& host);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--startup-probe") == 0)
        return runStartupProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
