// One fresh client process through the start-up and its first frames, run by the start-up
// benchmark (StartupBench.cpp) as a child process: campuscard_startup_probe HOST. It links what
// the client program links, so the time before main is the client's own.
//
// From the program's entry it launches the client against HOST (a client that has run before),
// counting the main thread's own time (the tasks it runs: the launch, answers, timers, layout;
// not the waits for the network) until the home root is shown, then draws the home's first frame
// and a second one, and then the first frame of each of three screens pushed in turn (the
// sign-in, the settings list and a news item's web page, the page drawn once it and its pictures
// have loaded). Prints one line of `name=milliseconds` pairs (`libraries` a count):
//
//   entered   the steady clock at the program's entry (for the time before main)
//   libraries the shared objects loaded by then (the program, the loader and the libraries)
//   busy      the start-up's main-thread time up to the home root
//   home      the home's first frame; redraw: the same frame drawn again
//   signin, pushed, web   the first frame of each screen
//
// Returns non-zero when the home root or a screen was not reached.
#include <link.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/ScreenRegistry.h"
#include "info/DetailsView.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/net/HttpClient.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenTable.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the main loop until `done`, for at most 15 seconds; the time spent running tasks and
// laying out (not waiting) is added to `busy`.
template <class Done>
bool runUntil(Done done, double& busy) {
    auto& loop = kit::RunLoop::main();
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!done() && Clock::now() < deadline) {
        auto turn = Clock::now();
        if (loop.runOnce(0)) {
            kit::View::layoutAllWindows();
            busy += msSince(turn);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    return done();
}

double drawFrame(kit::Renderer& renderer, kit::Window& window) {
    auto start = Clock::now();
    renderer.renderWindowFrame(window);
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    auto entered = Clock::now();
    int libraries = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &libraries);
    if (argc != 2) {
        std::fprintf(stderr, "usage: campuscard_startup_probe HOST\n");
        return 2;
    }
    kit::Settings::shared().set("serverHost", argv[1]);
    auto& registry = core::ScreenRegistry::shared();
    shell::registerClientScreens(registry);
    auto delegate = std::make_shared<shell::AppDelegate>();
    auto atHome = [&] {
        auto root = delegate->window() ? delegate->window()->rootViewController() : nullptr;
        return root && registry.isKindOf(*root, "MyTabBarController");
    };
    kit::Application::shared().launch(delegate);
    double busy = msSince(entered);
    if (!runUntil(atHome, busy))
        return 1;

    kit::Window& window = *delegate->window();
    kit::Renderer renderer;
    double home = drawFrame(renderer, window);
    double redraw = drawFrame(renderer, window);

    auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(window.rootViewController());
    auto nav =
        tabs ? std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController())
             : nullptr;
    if (!nav)
        return 1;
    double ignored = 0;
    auto quiet = [] { return kit::HttpClient::shared().pendingCount() == 0; };
    // The first frame of a screen pushed over the home, once what it asks of the server came.
    auto firstFrameOf = [&](std::shared_ptr<kit::ViewController> screen, auto ready) {
        if (!screen)
            return -1.0;
        nav->pushViewController(screen, false);
        kit::View::layoutAllWindows();
        if (!runUntil([&] { return ready(*screen) && quiet(); }, ignored))
            return -1.0;
        kit::RunLoop::main().drain();
        double took = drawFrame(renderer, window);
        nav->popToRootViewControllerAnimated(false);
        kit::RunLoop::main().drain();
        return took;
    };
    auto always = [](kit::ViewController&) { return true; };
    double signin = firstFrameOf(registry.make("LoginView"), always);
    double pushed = firstFrameOf(registry.make("SystemSetView"), always);
    auto page = std::make_shared<info::DetailsView>();
    page->setDetailsUrl("news/detail?code=14&id=5023");
    double web = firstFrameOf(page, [&](kit::ViewController&) {
        return page->webView() && !page->webView()->isLoading();
    });
    if (signin < 0 || pushed < 0 || web < 0)
        return 1;

    double enteredMs =
        std::chrono::duration<double, std::milli>(entered.time_since_epoch()).count();
    std::printf(
        "entered=%.3f libraries=%d busy=%.3f home=%.3f redraw=%.3f signin=%.3f pushed=%.3f "
        "web=%.3f\n",
        enteredMs, libraries, busy, home, redraw, signin, pushed, web);
    std::fflush(stdout);
    // The process ends here without tearing the client down, as a client's process ends.
    std::_Exit(0);
}
