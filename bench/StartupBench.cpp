// Start-up against the sample server on loopback: from launch to the home root shown, for a
// client that has run before, in this process (warm) and in fresh processes of its own. Pictures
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
#include <memory>
#include <string>
#include <thread>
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
        core::makeFormRequest(core::serverUrl(path), form, core::HttpDownLoad::kDefaultTimeout),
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

// The start-up of a fresh client process, run by the benchmark below as a child process of its
// own (the benchmark program started again with --startup-probe): from the program's entry to
// the home root shown, the main thread's own time, that is the time it spends running tasks
// (the launch, answers, timers, layout) and not waiting for the network. Prints it in
// milliseconds; returns non-zero when the home root was not reached.
int runStartupProbe(const std::string& host) {
    auto entered = Clock::now();
    kit::Settings::shared().set("serverHost", host);
    auto& registry = core::ScreenRegistry::shared();
    shell::registerClientScreens(registry);
    if (!registry.contains("MyTabBarController"))
        registry.registerClass<HomeStandIn>("MyTabBarController");
    auto delegate = std::make_shared<shell::AppDelegate>();
    auto atHome = [&] {
        auto root = delegate->window() ? delegate->window()->rootViewController() : nullptr;
        return root && registry.isKindOf(*root, "MyTabBarController");
    };
    kit::Application::shared().launch(delegate);
    double busy = secondsSince(entered);
    auto& loop = kit::RunLoop::main();
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!atHome() && Clock::now() < deadline) {
        auto turn = Clock::now();
        if (loop.runOnce(0)) {
            busy += secondsSince(turn);
            auto layout = Clock::now();
            kit::View::layoutAllWindows();
            busy += secondsSince(layout);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    if (!atHome())
        return 1;
    std::printf("%.3f\n", busy * 1000);
    std::fflush(stdout);
    return 0;
}

namespace {

// One fresh process through the start-up; its own time in milliseconds (negative on failure).
double freshStartup(const std::string& program, const std::string& home, const std::string& host) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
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
    std::string flag = "--startup-probe";
    std::string hostArg = host;
    std::string self = program;
    char* argv[] = {self.data(), flag.data(), hostArg.data(), nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while (spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = -1;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(out.c_str());
}

// A client that has run before, started 15 times as a fresh process; the median of its own time
// (network excluded) is the iteration's time.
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
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string folder = home.path().string();
    // The first run fills the store, the defaults and the picture cache.
    if (freshStartup(program, folder, server.host()) < 0) {
        state.SkipWithError("a fresh client did not reach the home root");
        return;
    }
    for (auto _ : state) {
        std::vector<double> runs;
        for (int i = 0; i < 15; ++i) {
            double ms = freshStartup(program, folder, server.host());
            if (ms < 0) {
                state.SkipWithError("a fresh client did not reach the home root");
                return;
            }
            runs.push_back(ms);
        }
        std::sort(runs.begin(), runs.end());
        state.SetIterationTime(runs[runs.size() / 2] / 1000);
        state.counters["client_ms"] = runs[runs.size() / 2];
        state.counters["fastest_ms"] = runs.front();
    }
}

}  // namespace

BENCHMARK(BM_StartupFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
