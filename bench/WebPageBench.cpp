// Web pages: a school news page of 100 KB with 2,000 elements, prepared and laid out at the
// phone's width (well under 100 ms is the aim), the preparation alone, and pages built to
// exhaust the layout (100,000 <div/>, <div></x> or <div title="/>">, a cell spanning
// 2147483647 columns, 100,000 and 200,000 table rows, text full of '&'), each of which must
// open in under 2 s; their memory is read with `/usr/bin/time -v` over one of them
// (--benchmark_filter).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "WebPages.h"
#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/WebPageMarkup.h"
#include "kit/ui/WebPageView.h"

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
// from a loopback server (none cached), opened until its pictures are in and laid out; beside
// the same article without its pictures. Layouts made for one opening are counted.
std::string article(bool pictures) {
    std::string html = "<html><body><h1>校园卡服务指南</h1>";
    for (int i = 0; i < 20; ++i) {
        html += "<p>第" + std::to_string(i) +
                "节：校园卡可在食堂、超市、图书馆和浴室使用，挂失后请到校园卡管理中心补办新卡，"
                "补办费用 20.00 元，原卡余额转入新卡。</p>";
        if (pictures)
            html += "<p><img src='/pictures/p" + std::to_string(i) + ".png'></p>";
    }
    html += "<table>";
    for (int r = 0; r < 200; ++r)
        html += "<tr><td>" + std::to_string(r) + "</td><td>东区食堂</td><td>12.50</td></tr>";
    return html + "</table></body></html>";
}

void BM_WebPageArticleLoad(benchmark::State& state) {
    const bool pictures = state.range(0) != 0;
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
        kit::RunLoop::main().runUntil([&] { return view->pendingImages() == 0; }, 10);
        kit::RunLoop::main().drain();
        layouts = view->layouts() - before;
    }
    state.counters["bytes"] = static_cast<double>(html.size());
    state.counters["layouts"] = static_cast<double>(layouts);
}
BENCHMARK(BM_WebPageArticleLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
