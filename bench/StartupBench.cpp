// Start-up against the sample server on loopback: from launch to the home root shown (the
// pictures, which load beside it, are not waited for). Beside the time it reports the three
// start-up requests' own round trips, each posted alone with the same form, so that the
// client's own share shows: `round_trips_ms` is their sum, `critical_path_ms` the configuration
// plus the slower of the function list and the pictures (which the client runs side by side),
// and `client_ms` the start-up time less that critical path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/HttpDownLoad.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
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

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A home root while the real one is not in the screen table.
struct HomeStandIn : kit::ViewController {};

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
    kit::testing::SampleServerProcess server;
    if (!server.running()) {
        state.SkipWithError(("the sample server did not start: " + server.startError()).c_str());
        return;
    }
    double trips = 0, critical = 0, client = 0;
    for (auto _ : state) {
        auto home = std::make_unique<kit::testing::TempHome>();
        kit::Settings::shared().set("serverHost", server.host());
        auto& defaults = kit::UserDefaults::standard();
        defaults.set("firstStart", true);  // not the first start: straight to the home root
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
        if (!registry.contains("MyTabBarController"))
            registry.registerClass<HomeStandIn>("MyTabBarController");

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
        trips += config + functions + pictures;
        double path = config + std::max(functions, pictures);
        critical += path;
        client += took - path;

        kit::Application::resetShared();
        registry.clear();
        home.reset();
    }
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["round_trips_ms"] = trips / n * 1000;
    state.counters["critical_path_ms"] = critical / n * 1000;
    state.counters["client_ms"] = client / n * 1000;
}

}  // namespace

BENCHMARK(BM_StartupToHomeRoot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
