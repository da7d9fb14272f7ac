// Scrolling a web page: frames of the key window while a web view filling the screen scrolls
// its page 24 points a frame (a brisk flick), 400 frames from a quarter down the page, turning
// back at either end. Each frame is timed on its own; "frame_mean_ms" and "frame_max_ms" are
// the mean and the slowest of them (every scrolling frame within 4 ms is the aim), and
// "frame_max_cpu_ms" the most CPU time the main thread spent on one (on a loaded machine the
// wall time of a frame includes waits for a core);
// "drawing_frame_max_ms" is the slowest of the frames that began a tile of the page, and
// "tiles_drawn" how many they began (0 where pages are drawn straight). Between frames the run
// loop has its turn, as in the window's host, untimed: "idle_turn_max_ms" is the slowest of
// those turns and "bands_ahead" the bands of tiles drawn in them ahead of the scroll. The first
// frame at the start offset is drawn before the timing starts. Pages: the school news page, an
// article of about 50 KB with a 200-row table and 20 pictures from a loopback server, and
// 2,000 paragraphs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "WebPages.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/render/WebPageTiles.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebPageView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

namespace {

// The CPU time of the calling thread, in milliseconds: what a frame cost, without the time the
// thread waited for a core on a loaded machine.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr double kStep = 24;
constexpr int kFrames = 400;

void scrollPage(benchmark::State& state, const std::string& html, const std::string& base) {
    auto window = std::make_shared<kit::Window>();
    auto screen = std::make_shared<kit::ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto web = std::make_shared<kit::WebView>(screen->view()->bounds());
    screen->view()->addSubview(web);
    web->loadHTMLString(html, base + "/infopub/news/detail?id=1");
    // Settled: loaded, laid out (a costly page is laid out off the main thread and taken in at
    // a later turn) and its pictures in, with nothing left for the loop's next turn.
    auto settled = [&] {
        return !web->isLoading() && !web->pageView()->layingOut() &&
               kit::WebPageView::layoutsUnderWay() == 0 && web->pageView()->pendingImages() == 0 &&
               web->scrollView()->contentSize().height > 0;
    };
    for (int tries = 0; tries < 100 && !settled(); ++tries) {
        kit::RunLoop::main().runUntil(settled, 30);
        kit::RunLoop::main().drain();
    }
    auto& scroll = *web->scrollView();
    double end = std::max(0.0, scroll.contentSize().height - scroll.bounds().height());
    kit::Renderer renderer;
    auto& tiles = kit::WebPageTiles::of(*web->pageView());
    double sum = 0, slowest = 0, slowestCpu = 0, slowestDrawing = 0, slowestIdle = 0;
    int frames = 0;
    uint64_t drawn = 0;
    for (auto _ : state) {
        double y = std::floor(end / 4), step = kStep;
        scroll.setContentOffset({0, y});
        benchmark::DoNotOptimize(renderer.renderWindowFrame(*window).data);
        kit::RunLoop::main().drain();
        double total = 0;
        for (int i = 0; i < kFrames; ++i) {
            if (y + step > end || y + step < 0)
                step = -step;
            y = std::clamp(y + step, 0.0, end);
            uint64_t before = tiles.tilesDrawn();
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadMilliseconds();
            scroll.setContentOffset({0, y});
            benchmark::DoNotOptimize(renderer.renderWindowFrame(*window).data);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            total += ms;
            slowestCpu = std::max(slowestCpu, threadMilliseconds() - cpuStart);
            slowest = std::max(slowest, ms);
            if (tiles.tilesDrawn() > before)
                slowestDrawing = std::max(slowestDrawing, ms);
            drawn += tiles.tilesDrawn() - before;
            // The loop's turn before the next frame, as the window's host gives it (the tiles
            // draw ahead then); timed apart from the frames.
            auto idle = std::chrono::steady_clock::now();
            kit::RunLoop::main().drain();
            slowestIdle = std::max(slowestIdle, std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - idle)
                                                    .count());
        }
        sum += total;
        frames += kFrames;
        state.SetIterationTime(total / 1000);
    }
    state.counters["frame_mean_ms"] = sum / frames;
    state.counters["frame_max_ms"] = slowest;
    state.counters["frame_max_cpu_ms"] = slowestCpu;
    state.counters["drawing_frame_max_ms"] = slowestDrawing;
    state.counters["tiles_drawn"] = static_cast<double>(drawn);
    state.counters["idle_turn_max_ms"] = slowestIdle;
    state.counters["bands_ahead"] = static_cast<double>(tiles.bandsDrawnAhead());
    state.counters["page_height"] = scroll.contentSize().height;
    window->setRootViewController(nullptr);
    kit::RunLoop::main().drain();
}

void BM_WebPageScrollNews(benchmark::State& state) {
    kit::testing::TempHome home;
    scrollPage(state, benchpages::newsPage(), "http://127.0.0.1:8070");
}
BENCHMARK(BM_WebPageScrollNews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WebPageScrollArticle(benchmark::State& state) {
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    benchpages::answerPictures(server);
    std::string base = "http://" + server.host() + ":8070";
    std::string html = benchpages::article(base);
    state.counters["bytes"] = static_cast<double>(html.size());
    scrollPage(state, html, base);
}
BENCHMARK(BM_WebPageScrollArticle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WebPageScrollParagraphs(benchmark::State& state) {
    kit::testing::TempHome home;
    scrollPage(state, benchpages::paragraphs(), "http://127.0.0.1:8070");
}
BENCHMARK(BM_WebPageScrollParagraphs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
