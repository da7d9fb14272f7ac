// The holder information over a card record with n electronic accounts: one iteration takes the
// record's answer (parse, the rows read from the record) and lays the table out. Every row's
// height is asked at the layout, so the opening grows with n, but each row costs the same
// whatever n is: "per_row" stays flat from 100 to 100,000 accounts.
#include <benchmark/benchmark.h>

#include "card/BasicInfoView.h"
#include "core/HttpDownLoad.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Window.h"

namespace {

std::string recordBody(int accounts) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < accounts; ++i)
        list.push_back(
            {{"Name", "电子账户" + std::to_string(i)}, {"Code", "E" + std::to_string(i)}});
    kit::Json record = {{"cardno", "300101"},       {"name", "张小明"},
                        {"sno", "20150101"},        {"cardbalance", 12850},
                        {"tmpbalance", 0},          {"pretmpbalance", 0},
                        {"standingname", "本科生"}, {"deptname", "计算机科学与技术学院"},
                        {"cardtype", "学生卡"},     {"state", 0},
                        {"eaccinfos", list}};
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", record}}.dump();
}

void BM_HolderInfoOpen(benchmark::State& state) {
    kit::testing::TempHome home;
    // The screen's own requests go nowhere (no server listens on the host).
    kit::UserDefaults::standard().set("Server", "127.0.0.1:9");
    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    auto screen = std::make_shared<card::BasicInfoView>();
    window->addSubview(screen->view());
    screen->view()->layoutIfNeeded();
    auto request = core::HttpDownLoad::make();
    request->setNumber(card::BasicInfoView::kRequestNumber);
    request->setData(recordBody(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        screen->downLoadComplete(*request);
        screen->tableView()->layoutIfNeeded();
        benchmark::DoNotOptimize(screen->tableView()->visibleCells().size());
    }
    const auto rows = static_cast<double>(screen->values().size());
    state.counters["rows"] = rows;
    state.counters["per_row"] = benchmark::Counter(
        rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    kit::RunLoop::main().drain();
}
BENCHMARK(BM_HolderInfoOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
