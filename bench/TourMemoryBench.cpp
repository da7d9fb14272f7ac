// The memory of the headless tour (scripts/tour.txt: the guide pages, the home, the sign-in and a
// menu of the More tab, each shot as a picture) against the sample server: the client program
// runs it as a fresh process of its own, as a first run in an app home of its own, and the peak
// resident size of that process is read when it ends. The iteration's time is the tour's wall
// time; `peak_rss_mib` is the median peak over five runs, `largest_mib` the largest.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/testing/SampleServerProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TourRun {
    bool ok = false;
    double peakMib = 0;
    double seconds = 0;
};

// One tour in a fresh home, its output thrown away.
TourRun runTour(const std::string& host) {
    TourRun run;
    std::string made = (fs::temp_directory_path() / "campuscard-tour-XXXXXX").string();
    if (!::mkdtemp(made.data()))
        return run;
    fs::path folder = made;
    std::vector<std::string> env = {"CAMPUSCARD_HOME=" + (folder / "home").string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "CAMPUSCARD_HOME=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0 &&
            std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {
        CAMPUSCARD_CLIENT,          "--server", host, "--script", CAMPUSCARD_TOUR, "--out",
        (folder / "shots").string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto start = std::chrono::steady_clock::now();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    struct rusage usage {};
    if (spawned == 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
        run.ok = true;
        run.peakMib = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return run;
}

void BM_TourPeakRss(benchmark::State& state) {
    kit::testing::SampleServerProcess server;
    if (!server.running()) {
        state.SkipWithError(("the sample server did not start: " + server.startError()).c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<double> peaks, times;
        for (int i = 0; i < 5; ++i) {
            TourRun run = runTour(server.host());
            if (!run.ok) {
                state.SkipWithError("the tour did not finish");
                return;
            }
            peaks.push_back(run.peakMib);
            times.push_back(run.seconds);
        }
        std::sort(peaks.begin(), peaks.end());
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2]);
        state.counters["peak_rss_mib"] = peaks[peaks.size() / 2];
        state.counters["largest_mib"] = peaks.back();
    }
}

}  // namespace

BENCHMARK(BM_TourPeakRss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
