// The function-list rewrite end to end (getsUIData with 100 function points: parse, sort,
// sign-in flags saved, table `UI` emptied and refilled in one transaction) on a real SQLite file
// in a temporary app home, the read of the list that the tab bar and menus do, and one poll's
// messages stored at once.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "kit/testing/TempHome.h"

namespace {

std::string functionList(int points) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < points; ++i) {
        list.push_back({{"Code", "Function" + std::to_string(i)},
                        {"ID", 1000 + i},
                        {"IconName", "icon" + std::to_string(i) + ".png"},
                        {"IsDisplay", true},
                        {"IsEnable", true},
                        {"IsNeedLogin", i % 3 == 0},
                        {"Name", "功能" + std::to_string(i)},
                        {"Order", (i * 37) % points},
                        {"ParentID", i < 10 ? 0 : 1000 + i % 10},
                        {"StartContext", ""},
                        {"IsNeedPermission", i % 5 == 0},
                        {"Paras", "type=" + std::to_string(i)}});
    }
    return nlohmann::json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

void BM_getsUIDataRewrite(benchmark::State& state) {
    kit::testing::TempHome home;
    core::Database::resetShared();
    const std::string body = functionList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        core::ItemList records = core::GetsJSONValues::getsUIData(body);
        benchmark::DoNotOptimize(records);
    }
    if (core::Database::shared().readItem(0, 1000, "UI").size() != size_t(state.range(0)))
        state.SkipWithError("table UI not rewritten");
    core::Database::resetShared();
}
BENCHMARK(BM_getsUIDataRewrite)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_readFunctionList(benchmark::State& state) {
    kit::testing::TempHome home;
    core::Database::resetShared();
    core::GetsJSONValues::getsUIData(functionList(100));
    for (auto _ : state) {
        core::ItemList rows = core::Database::shared().readItem(0, 100, "UI");
        benchmark::DoNotOptimize(rows);
    }
    core::Database::resetShared();
}
BENCHMARK(BM_readFunctionList)->Unit(benchmark::kMicrosecond);

// One poll's card messages stored in one transaction (one commit for the whole poll).
void BM_storePollMessages(benchmark::State& state) {
    kit::testing::TempHome home;
    core::Database::resetShared();
    core::ItemList messages;
    for (int i = 0; i < state.range(0); ++i) {
        auto m = core::HttpDataItem::make();
        m->setObj(nlohmann::json("卡消息" + std::to_string(i)));
        m->setObj6(nlohmann::json(i));
        m->setObj7(nlohmann::json("20150101"));
        messages.push_back(m);
    }
    for (auto _ : state) {
        if (!core::Database::shared().insertMessages(messages, "CardMessageTable"))
            state.SkipWithError("messages not stored");
        state.PauseTiming();
        core::Database::shared().deleteHeadLinesDb("CardMessageTable");
        state.ResumeTiming();
    }
    core::Database::resetShared();
}
BENCHMARK(BM_storePollMessages)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
