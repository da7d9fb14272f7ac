// Start-up against the sample server on loopback: from launch to the home root shown, for a
// client that has run before, in this process (warm) and in fresh processes of its own (the probe
// program StartupProbe.cpp, which also draws the first frames). Pictures
// are excluded: the sample school is served from a copy of its data whose picture answer names
// banners only, so no remote picture is fetched or decoded during the start-up. Beside the time it
// reports the three start-up requests' own round trips, each posted alone with the same form, so
// that the client's own share shows: `round_trips_ms` is their sum, `critical_path_ms` the
// configuration plus the slower of the function list and the pictures (which the client runs side
// by side), `client_ms` the start-up time less that critical path, and `home_root_ms` what building
// and showing the home root alone takes (a part of the client's share).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/HttpDownLoad.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Application.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenTable.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A home root while the real one is not in the screen table.
struct HomeStandIn : kit::ViewController {};

// The sample school's data with the welcome picture left out of the picture answer; removed
// with the object.
class DataWithoutWelcomePicture {
public:
    DataWithoutWelcomePicture() {
        namespace fs = std::filesystem;
        std::string made = (fs::temp_directory_path() / "campuscard-bench-XXXXXX").string();
        if (!::mkdtemp(made.data()))
            return;
        folder_ = made;
        std::error_code ec;
        fs::copy(kit::testing::SampleServerProcess::dataFolder(), folder_,
                 fs::copy_options::recursive, ec);
        std::string text;
        if (ec || !kit::readFile(folder_ / "pictures.json", text))
            return;
        auto pictures = kit::parseJson(text);
        if (!pictures || !pictures->contains("answer"))
            return;
        auto& answer = (*pictures)["answer"];
        for (auto it = answer.begin(); it != answer.end();)
            it = it->value("PicType", "") == "WelPic" ? answer.erase(it) : it + 1;
        ok_ = kit::writeFileAtomically(folder_ / "pictures.json", pictures->dump());
    }
    ~DataWithoutWelcomePicture() {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    bool ok() const { return ok_; }
    std::string folder() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
    bool ok_ = false;
};

// One request posted alone through the HTTP client; its round trip in seconds (negative when it
// failed).
double roundTrip(const std::string& path, const core::Form& form) {
    bool done = false, ok = false;
    auto start = Clock::now();
    double took = 0;
    kit::HttpClient::shared().start(
        core::makeFormRequest(core::serverUrl(path), form, std::nullopt),
        [&](const kit::HttpResponse&) {
            took = secondsSince(start);
            done = ok = true;
        },
        [&](kit::HttpError) { done = true; });
    kit::RunLoop::main().runUntil([&] { return done; }, 15);
    return ok ? took : -1;
}

void BM_StartupToHomeRoot(benchmark::State& state) {
    DataWithoutWelcomePicture data;
    if (!data.ok()) {
        state.SkipWithError("could not prepare the sample school's data");
        return;
    }
    kit::testing::SampleServerProcess server({"--data", data.folder()});
    if (!server.running()) {
        state.SkipWithError(("the sample server did not start: " + server.startError()).c_str());
        return;
    }
    // A client that has run before (its store and defaults in place), whose function list has
    // a new version, so that all three requests are sent.
    kit::testing::TempHome home;
    kit::Settings::shared().set("serverHost", server.host());
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("firstStart", true);  // not the first start: straight to the home root
    auto& registry = core::ScreenRegistry::shared();
    registry.clear();
    shell::registerClientScreens(registry);
    if (!registry.contains("MyTabBarController"))
        registry.registerClass<HomeStandIn>("MyTabBarController");
    double trips = 0, critical = 0, client = 0, homeRoot = 0;
    for (auto _ : state) {
        defaults.remove("FunVesion");

        // The three requests' own round trips, as the start-up sends them.
        defaults.set("Server", server.host());
        double config = roundTrip("%@/Api/System/GetAppConfig",
                                  {{"ServerIP", server.host()}, {"ClientType", "Ios"}});
        double functions =
            roundTrip("%@/Api/System/GetAppByType", {{"type", "ios"}, {"schoolcode", "DHSF"}});
        double pictures = roundTrip("%@/Api/System/GetPicture", {{"code", "DHSF"}});
        if (config < 0 || functions < 0 || pictures < 0) {
            state.SkipWithError("a start-up request failed");
            break;
        }

        auto delegate = std::make_shared<shell::AppDelegate>();
        auto atHome = [&] {
            auto root = delegate->window() ? delegate->window()->rootViewController() : nullptr;
            return root && registry.isKindOf(*root, "MyTabBarController");
        };
        auto start = Clock::now();
        kit::Application::shared().launch(delegate);
        bool reached = kit::RunLoop::main().runUntil(atHome, 15);
        kit::View::layoutAllWindows();
        double took = secondsSince(start);
        if (!reached) {
            state.SkipWithError("the start-up did not reach the home root");
            break;
        }
        state.SetIterationTime(took);
        // What building and showing the home root alone costs, on a window of its own.
        {
            kit::Window spare;
            auto built = Clock::now();
            shell::AppDelegate::showHomeRoot(spare);
            kit::View::layoutAllWindows();
            homeRoot += secondsSince(built);
            spare.setRootViewController(nullptr);
        }
        trips += config + functions + pictures;
        double path = config + std::max(functions, pictures);
        critical += path;
        client += took - path;

        kit::Application::resetShared();
    }
    registry.clear();
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["round_trips_ms"] = trips / n * 1000;
    state.counters["critical_path_ms"] = critical / n * 1000;
    state.counters["client_ms"] = client / n * 1000;
    state.counters["home_root_ms"] = homeRoot / n * 1000;
}

}  // namespace

BENCHMARK(BM_StartupToHomeRoot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

namespace {

// What one fresh process reported (StartupProbe.cpp), in milliseconds; empty when it failed.
using ProbeFigures = std::map<std::string, double>;

// Runs the start-up probe once as a fresh process of its own.
ProbeFigures freshStartup(const std::string& home, const std::string& host) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env = {"CAMPUSCARD_HOME=" + home};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "CAMPUSCARD_HOME=", 16) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = CAMPUSCARD_STARTUP_PROBE;
    std::string hostArg = host;
    char* argv[] = {program.data(), hostArg.data(), nullptr};
    pid_t pid = -1;
    auto spawnedAt = Clock::now();
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while (spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = -1;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    ProbeFigures figures;
    std::istringstream pairs(out);
    std::string pair;
    while (pairs >> pair)
        if (auto eq = pair.find('='); eq != std::string::npos)
            figures[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
    if (!figures.count("entered") || !figures.count("busy") || !figures.count("home"))
        return {};
    double spawnedMs =
        std::chrono::duration<double, std::milli>(spawnedAt.time_since_epoch()).count();
    figures["pre_main"] = figures["entered"] - spawnedMs;
    figures.erase("entered");
    return figures;
}

// A client that has run before, started 15 times as a fresh process; the iteration's time is the
// median of the start-up's own time (network excluded). The counters are medians: `client_ms`
// that time, `pre_main_ms` from the spawn to the program's entry (with `libraries` the shared
// objects loaded before it), `home_frame_ms` the home's first frame, `to_first_frame_ms` the
// entry to the home's first frame drawn (the two before), `redraw_ms` the home drawn again, and
// the first frames of the sign-in, a pushed list and a web page.
void BM_StartupFreshProcess(benchmark::State& state) {
    kit::testing::SampleServerProcess server;
    if (!server.running()) {
        state.SkipWithError(("the sample server did not start: " + server.startError()).c_str());
        return;
    }
    kit::testing::TempHome home;
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("firstStart", true);  // not the first start: straight to the home root
    defaults.synchronize();
    kit::RunLoop::main().drain();
    std::string folder = home.path().string();
    // The first run fills the store, the defaults and the picture cache.
    if (freshStartup(folder, server.host()).empty()) {
        state.SkipWithError("a fresh client did not reach the home root");
        return;
    }
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> runs;
        for (int i = 0; i < 15; ++i) {
            ProbeFigures figures = freshStartup(folder, server.host());
            if (figures.empty()) {
                state.SkipWithError("a fresh client did not reach the home root");
                return;
            }
            figures["to_first_frame"] = figures["busy"] + figures["home"];
            for (const auto& [name, ms] : figures)
                runs[name].push_back(ms);
        }
        auto median = [&](const std::string& name) {
            auto& values = runs[name];
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        state.SetIterationTime(median("busy") / 1000);
        state.counters["client_ms"] = median("busy");
        state.counters["fastest_ms"] = runs["busy"].front();
        state.counters["pre_main_ms"] = median("pre_main");
        state.counters["libraries"] = median("libraries");
        state.counters["home_frame_ms"] = median("home");
        state.counters["to_first_frame_ms"] = median("to_first_frame");
        state.counters["redraw_ms"] = median("redraw");
        state.counters["signin_frame_ms"] = median("signin");
        state.counters["pushed_frame_ms"] = median("pushed");
        state.counters["web_frame_ms"] = median("web");
    }
}

}  // namespace

BENCHMARK(BM_StartupFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
