// Web pages: a school news page of 100 KB with 2,000 elements, prepared and laid out at the
// phone's width (well under 100 ms is the aim), the preparation alone, and pages built to
// exhaust the layout (100,000 <div/>, <div></x> or <div title="/>">, a cell spanning
// 2147483647 columns, 100,000 and 200,000 table rows, text full of '&'), each of which must
// open in under 2 s; their memory is read with `/usr/bin/time -v` over one of them
// (--benchmark_filter).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "WebPages.h"
#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/PngBytes.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebPageMarkup.h"
#include "kit/ui/WebPageView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void openPage(benchmark::State& state, const std::string& html) {
    kit::testing::TempHome home;
    auto view = std::make_shared<kit::WebPageView>();
    for (auto _ : state) {
        view->setPage(html, "http://127.0.0.1:8070/infopub/news/detail?id=1");
        view->layoutPage(320, 480, true);
        kit::RunLoop::main().runUntil([&] { return !view->layingOut(); }, 60);
        benchmark::DoNotOptimize(view->pageSize());
    }
    state.counters["bytes"] = static_cast<double>(html.size());
    state.counters["as_text"] = view->shownAsText() ? 1 : 0;
}

void BM_WebPageNewsLayout(benchmark::State& state) {
    std::string html = benchpages::newsPage();
    kit::WebPageMarkup::Limits limits;
    state.counters["elements"] =
        static_cast<double>(kit::WebPageMarkup::prepare(html, limits).elements());
    openPage(state, html);
}
BENCHMARK(BM_WebPageNewsLayout)->Unit(benchmark::kMillisecond);

void BM_WebPageNewsPrepare(benchmark::State& state) {
    std::string html = benchpages::newsPage();
    kit::WebPageMarkup::Limits limits;
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::WebPageMarkup::prepare(html, limits).markup().size());
}
BENCHMARK(BM_WebPageNewsPrepare)->Unit(benchmark::kMillisecond);

// An article of about 15 KB with a 200-row table and 20 pictures of 300 by 200 pixels fetched
// from a loopback server (none cached), opened until its pictures are in and laid out: arg 1,
// pictures without a set size (the page is laid out again once they are in); arg 2, the same
// pictures with their width and height in the markup (no layout waits for them); arg 0, the
// same article without its pictures. Layouts made for one opening are counted.
// BM_WebPageArticleLayout is one layout of the article with its pictures' sizes known: what
// arg 1 pays for laying the page out again.
enum class Pictures { None, Unsized, Sized };

std::string article(Pictures pictures) {
    std::string html = "<html><body><h1>校园卡服务指南</h1>";
    for (int i = 0; i < 20; ++i) {
        html += "<p>第" + std::to_string(i) +
                "节：校园卡可在食堂、超市、图书馆和浴室使用，挂失后请到校园卡管理中心补办新卡，"
                "补办费用 20.00 元，原卡余额转入新卡。</p>";
        if (pictures != Pictures::None)
            html += "<p><img src='/pictures/p" + std::to_string(i) + ".png'" +
                    (pictures == Pictures::Sized ? " width=300 height=200" : "") + "></p>";
    }
    html += "<table>";
    for (int r = 0; r < 200; ++r)
        html += "<tr><td>" + std::to_string(r) + "</td><td>东区食堂</td><td>12.50</td></tr>";
    return html + "</table></body></html>";
}

void BM_WebPageArticleLoad(benchmark::State& state) {
    const auto pictures = static_cast<Pictures>(state.range(0));
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    benchpages::answerPictures(server);
    const std::string html = article(pictures);
    const std::string url = "http://" + server.host() + ":8070/infopub/news/detail?id=1";
    auto view = std::make_shared<kit::WebPageView>();
    size_t layouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kit::ImageLoader::resetShared();
        std::filesystem::remove_all(kit::AppPaths::library() / "Caches" / "images");
        view->clear();
        size_t before = view->layouts();
        state.ResumeTiming();
        view->setPage(html, url);
        view->layoutPage(320, 480, false);
        kit::RunLoop::main().runUntil(
            [&] { return !view->layingOut() && view->pendingImages() == 0; }, 10);
        kit::RunLoop::main().drain();
        layouts = view->layouts() - before;
    }
    state.counters["bytes"] = static_cast<double>(html.size());
    state.counters["layouts"] = static_cast<double>(layouts);
}
BENCHMARK(BM_WebPageArticleLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WebPageArticleLayout(benchmark::State& state) {
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    benchpages::answerPictures(server);
    auto view = std::make_shared<kit::WebPageView>();
    view->setLaysOutAside(false);  // the layout itself, made within the call
    view->setPage(article(Pictures::Unsized),
                  "http://" + server.host() + ":8070/infopub/news/detail?id=1");
    view->layoutPage(320, 480, false);
    kit::RunLoop::main().runUntil([&] { return view->pendingImages() == 0; }, 10);
    kit::RunLoop::main().drain();
    for (auto _ : state) {
        view->layoutPage(320, 480, false);
        benchmark::DoNotOptimize(view->pageSize());
    }
}
BENCHMARK(BM_WebPageArticleLayout)->Unit(benchmark::kMillisecond);

void BM_WebPageHostile(benchmark::State& state, const std::string& html) {
    openPage(state, html);
}
BENCHMARK_CAPTURE(BM_WebPageHostile, div_self_closing, repeated("<div/>", 100000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WebPageHostile, div_stray_end, repeated("<div></x>", 100000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WebPageHostile, div_quoted_end, repeated("<div title=\"/>\">", 100000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WebPageHostile, colspan_max,
                  "<table><tr><td colspan=2147483647>宽</td></tr>"
                  "<tr><td>一</td></tr></table>")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WebPageHostile, table_rows,
                  "<table>" + repeated("<tr><td>行</td><td>12.50</td></tr>", 100000) + "</table>")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Shown as their text: 200,000 rows, and 2 MB of '&' (each may start a character reference).
BENCHMARK_CAPTURE(BM_WebPageHostile, table_rows_200k,
                  "<table>" + repeated("<tr><td>行</td><td>12.50</td></tr>", 200000) + "</table>")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WebPageHostile, ampersands, repeated("<p>", 30000) + repeated("&", 2 << 20))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A page of 64 pictures of 4096 by 4096 pixels (PNG, stripes of about 330 KB, as the loopback
// server in this process holds each answer), served from a loopback server, opened in a web view in
// a window and drawn: at their own size (arg 0; the page's budget of pixels holds the first few,
// the rest are placeholders never decoded) and drawn at 100 by 100 points (arg 1; each held at 400
// by 400 pixels). `shown_ms`: the page laid out and drawn; the time is until every picture is in
// and drawn. `peak_MB` is the process's peak: run one alone (--benchmark_filter) to read it.
void BM_WebPageLargePictures(benchmark::State& state) {
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    const std::string png = kit::testing::pngBytes(4096, 4096, [](int y, uint8_t* rgba) {
        for (int x = 0; x < 4096; ++x, rgba += 4) {
            rgba[0] = 200;
            rgba[1] = static_cast<uint8_t>((x + y) % 251);
            rgba[2] = 0;
            rgba[3] = 255;
        }
    });
    std::string html = "<html><body><h1>校园风光</h1>";
    for (int i = 0; i < 64; ++i) {
        std::string path = "/pictures/p" + std::to_string(i) + ".png";
        server.answer(path, kit::testing::FakeAnswer{200, png, "image/png"});
        html += "<img src='" + path + "'" + (state.range(0) ? " width=100 height=100" : "") + ">";
    }
    server.answer("/page", kit::testing::FakeAnswer{200, html + "</body></html>", "text/html"});
    auto window = std::make_shared<kit::Window>();
    auto screen = std::make_shared<kit::ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    kit::Renderer renderer;
    state.counters["png_KB"] = static_cast<double>(png.size()) / 1024;
    state.counters["before_MB"] = peakMegabytes();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto web = std::make_shared<kit::WebView>(screen->view()->bounds());
        screen->view()->addSubview(web);
        web->loadRequest(server.baseUrl() + "/page");
        kit::RunLoop::main().runUntil([&] { return !web->isLoading(); }, 60);
        benchmark::DoNotOptimize(renderer.renderWindowFrame(*window).data);
        state.counters["shown_ms"] = msBetween(start, std::chrono::steady_clock::now());
        kit::RunLoop::main().runUntil(
            [&] { return !web->pageView()->layingOut() && web->pageView()->pendingImages() == 0; },
            120);
        kit::RunLoop::main().drain();
        benchmark::DoNotOptimize(renderer.renderWindowFrame(*window).data);
        state.counters["held_pixels"] = static_cast<double>(web->pageView()->picturePixels());
        state.counters["over_budget"] = static_cast<double>(web->pageView()->picturesOverBudget());
        web->removeFromSuperview();
    }
    state.counters["peak_MB"] = peakMegabytes();
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_WebPageLargePictures)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Pages as costly as the limits let through and still laid out (as_text=0): the most elements
// (Settings webPageMaxElements), words up to the layout's work limit, a long table, inline
// blocks and floats. One layout of each is the main thread's cost of opening it.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "card" + std::to_string(i % 97) + " ";
    return text;
}

void BM_WebPageAtTheLimits(benchmark::State& state, const std::string& html) {
    openPage(state, html);
}
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, paragraphs_19000,
                  repeated("<p>校园卡 12.50 元</p>", 19000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, paragraphs_2000_of_55_words,
                  repeated("<p>" + words(55) + "</p>", 2000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, paragraph_of_100000_words, "<p>" + words(100000) + "</p>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, table_rows_6000,
                  "<table>" + repeated("<tr><td>行</td><td>12.50</td></tr>", 6000) + "</table>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, table_of_800_rows_of_40_words,
                  "<table>" +
                      repeated("<tr><td>" + words(20) + "</td><td>" + words(20) + "</td></tr>",
                               800) +
                      "</table>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, inline_blocks_5000,
                  repeated("<span style='display:inline-block'>" + words(8) + "</span>", 5000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageAtTheLimits, floats_400,
                  repeated("<div style='float:left;width:30px'>" + words(6) + "</div>", 400))
    ->Unit(benchmark::kMillisecond);
// Past the limit: 6,000 floats side by side, shown as their text (laid out, six seconds).
BENCHMARK_CAPTURE(BM_WebPageHostile, floats_6000,
                  repeated("<div style='float:left;width:30px'>" + words(6) + "</div>", 6000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// The main thread's time for opening a costly page: the time until setPage() and layoutPage()
// return (the benchmark's time), laid out within the call (arg 0) or off the main thread when
// costly (arg 1), and `in_ms`, the time until the layout is in and shown. `aside` tells whether
// the layout was made off the main thread. The pages of 100 short and 20 long paragraphs are
// about the costliest laid out within the call. Each run waits for its layout: a fixed count of
// them.
void BM_WebPageOpenOnTheMainThread(benchmark::State& state, const std::string& html) {
    kit::testing::TempHome home;
    auto view = std::make_shared<kit::WebPageView>();
    view->setLaysOutAside(state.range(0) != 0);
    double inMs = 0;
    bool aside = false;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        view->setPage(html, "http://127.0.0.1:8070/infopub/news/detail?id=1");
        view->layoutPage(320, 480, true);
        auto returned = std::chrono::steady_clock::now();
        aside = view->layingOut();
        kit::RunLoop::main().runUntil([&] { return !view->layingOut(); }, 60);
        benchmark::DoNotOptimize(view->pageSize());
        inMs += msBetween(start, std::chrono::steady_clock::now());
        state.SetIterationTime(std::chrono::duration<double>(returned - start).count());
    }
    state.counters["in_ms"] = inMs / static_cast<double>(state.iterations());
    state.counters["aside"] = aside ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_WebPageOpenOnTheMainThread, paragraphs_19000,
                  repeated("<p>校园卡 12.50 元</p>", 19000))
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageOpenOnTheMainThread, paragraphs_2000_of_55_words,
                  repeated("<p>" + words(55) + "</p>", 2000))
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageOpenOnTheMainThread, paragraphs_100,
                  repeated("<p>校园卡 12.50 元</p>", 100))
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageOpenOnTheMainThread, paragraphs_20_of_55_words,
                  repeated("<p>" + words(55) + "</p>", 20))
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebPageOpenOnTheMainThread, news_page, benchpages::newsPage())
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
