// The transaction query with a long today list: 10,000 records are 10,000 sections of five rows
// (50,000 rows). Scrolling it end to end a screen at a time, and a page of ten appended as a
// pull-up brings it. "per_screen" and "per_page" should not grow with the records held.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ScrollEndToEnd.h"
#include "card/TrjnQueryView.h"
#include "core/HttpDownLoad.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"

namespace {

std::string page(int count, int from) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"JnDateTime", "2026/12/19 08:" + std::to_string((from + i) % 60)},
                        {"MercName", "第一食堂"},
                        {"TranName", "持卡人消费"},
                        {"TranAmt", -450 - i},
                        {"CardBalance", 128500 - (from + i) * 7}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

// The screen on the headless kit with `records` of today's shown, its first requests answered
// by an empty fake server.
struct QueryScreen {
    explicit QueryScreen(int records) {
        kit::UserDefaults::standard().set("Server", server.host());
        server.answerJson("/Api/Card/GetCurrentTrjn", page(0, 0));
        driver.push(screen);
        driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; });
        driver.settle();
        screen->optionsClicked(*tab());  // today's tab shows the list whatever came
        answer(page(records, 0));
    }
    std::shared_ptr<kit::Button> tab() {
        auto button = std::make_shared<kit::Button>();
        button->setTag(0);
        return button;
    }
    // The screen's own page answer, as the request object delivers it.
    void answer(const std::string& body) {
        auto request = core::HttpDownLoad::make();
        request->setNumber(card::TrjnQueryView::kTodayPage);
        request->setData(body);
        screen->downLoadComplete(*request);
        screen->tableView()->layoutIfNeeded();
    }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
    std::shared_ptr<card::TrjnQueryView> screen = std::make_shared<card::TrjnQueryView>();
};

void BM_TrjnTodayScrollEndToEnd(benchmark::State& state) {
    QueryScreen query(static_cast<int>(state.range(0)));
    auto& table = *query.screen->tableView();
    int64_t screens = 0;
    for (auto _ : state) {
        screens += benchsupport::scrollEndToEnd(table);
        kit::RunLoop::main().drain();
    }
    state.counters["rows"] = table.numberOfSections() * 5.0;
    benchsupport::perScreen(state, screens);
}
BENCHMARK(BM_TrjnTodayScrollEndToEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TrjnTodayAppendPage(benchmark::State& state) {
    QueryScreen query(static_cast<int>(state.range(0)));
    std::string next = page(10, static_cast<int>(state.range(0)));
    int64_t pages = 0;
    for (auto _ : state) {
        query.answer(next);
        kit::RunLoop::main().drain();
        ++pages;
    }
    state.counters["per_page"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrjnTodayAppendPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
