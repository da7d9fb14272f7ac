// The long lists of the payment screens: the utility-fee records tab (five rows per order) and
// the mobile payment's orders tab, each scrolled from the first row to the last a screen at a
// time, and a page of ten orders appended through the screen's own answer. Only the rows in
// view get cells, so "per_screen" stays the same whatever the number of orders held; appending
// a page parses ten records and counts the table again.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ScrollEndToEnd.h"
#include "core/HttpDownLoad.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "payment/MobilePaymentView.h"
#include "payment/PowerFareView.h"

namespace {

std::shared_ptr<core::HttpDataItem> feeOrder(int i) {
    auto order = core::HttpDataItem::make();
    order->setObj(10 + i % 90);
    order->setObj3("1");
    order->setObj4("南湖校区 3栋101室");
    order->setObj5(1);
    order->setObj7("2026-11-30 09:30:00");
    return order;
}

std::shared_ptr<core::HttpDataItem> merchantOrder(int i) {
    auto order = core::HttpDataItem::make();
    order->setObj("MO" + std::to_string(i));
    order->setObj1("第一食堂");
    order->setObj2("2026-11-28 12:05:00");
    order->setObj3(8.5);
    order->setObj4(i % 7 == 0 ? 1 : 0);
    return order;
}

using benchsupport::scrollEndToEnd;

// "screens" scrolled an iteration, and the time of one.
void perScreen(benchmark::State& state, int64_t screens) {
    state.counters["screens"] = static_cast<double>(screens) / state.iterations();
    benchsupport::perScreen(state, screens);
}

// The records tab of the electricity screen holding range(0) orders.
void BM_FeeRecordsScroll(benchmark::State& state) {
    kit::testing::Driver driver;
    kit::UserDefaults::standard().set("Server", "127.255.255.254");
    auto screen = std::make_shared<payment::PowerFareView>();
    driver.push(screen);
    driver.settle();
    core::ItemList orders;
    for (int i = 0; i < state.range(0); ++i)
        orders.push_back(feeOrder(i));
    screen->dataDict().setList("JLData", orders);
    driver.tap(*screen->tabButtons()[1]);  // orders held: nothing is asked
    auto& table = *screen->jlTableView();
    table.reloadData();
    if (!table.isShownInWindow())
        state.SkipWithError("the records tab is not shown");
    int64_t screens = 0;
    for (auto _ : state) {
        screens += scrollEndToEnd(table);
        kit::RunLoop::main().drain();
    }
    perScreen(state, screens);
    state.counters["rows"] = static_cast<double>(state.range(0) * 5);
}
BENCHMARK(BM_FeeRecordsScroll)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

struct MerchantOrders {
    explicit MerchantOrders(int count) {
        kit::UserDefaults::standard().set("Server", "127.255.255.254");
        driver.push(screen);
        driver.settle();
        core::ItemList orders;
        for (int i = 0; i < count; ++i)
            orders.push_back(merchantOrder(i));
        screen->dataDict().setList("History_Data", orders);
        driver.tap(*screen->tabButtons()[1]);
        screen->rightTableView()->reloadData();
    }
    kit::testing::Driver driver;
    std::shared_ptr<payment::MobilePaymentView> screen =
        std::make_shared<payment::MobilePaymentView>();
};

void BM_MerchantOrdersScroll(benchmark::State& state) {
    MerchantOrders fixture(static_cast<int>(state.range(0)));
    auto& table = *fixture.screen->rightTableView();
    if (!table.isShownInWindow())
        state.SkipWithError("the orders tab is not shown");
    int64_t screens = 0;
    for (auto _ : state) {
        screens += scrollEndToEnd(table);
        kit::RunLoop::main().drain();
    }
    perScreen(state, screens);
}
BENCHMARK(BM_MerchantOrdersScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One iteration: a page of ten orders comes in through the screen's answer (parsed, appended,
// the table counted again and laid out). The list grows by ten each iteration.
void BM_MerchantOrdersAppendPage(benchmark::State& state) {
    MerchantOrders fixture(static_cast<int>(state.range(0)));
    kit::Json page = kit::Json::array();
    for (int i = 0; i < 10; ++i)
        page.push_back({{"ID", "N" + std::to_string(i)},
                        {"Name", "校园超市"},
                        {"Date", "2026-11-29 08:00:00"},
                        {"Amt", 3},
                        {"Status", 0}});
    auto request = core::HttpDownLoad::make();
    request->setNumber(payment::MobilePaymentView::kOrdersRequest);
    request->setData(kit::Json{{"success", true}, {"msg", ""}, {"obj", page}}.dump());
    auto& table = *fixture.screen->rightTableView();
    for (auto _ : state) {
        fixture.screen->downLoadComplete(*request);
        table.layoutIfNeeded();
        kit::RunLoop::main().drain();
    }
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MerchantOrdersAppendPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
