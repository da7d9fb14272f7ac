// Start-up against the sample server on loopback: from launch to the home root shown, for a
// client that has run before. Pictures are excluded: the sample school is served from a copy
// of its data whose picture answer names banners only, so no remote picture is fetched or
// decoded during the start-up. Beside the time it reports the three
// start-up requests' own round trips, each posted alone with the same form, so that the
// client's own share shows: `round_trips_ms` is their sum, `critical_path_ms` the configuration
// plus the slower of the function list and the pictures (which the client runs side by side),
// `client_ms` the start-up time less that critical path, and `home_root_ms` what building and
// showing the home root alone takes (a part of the client's share).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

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
