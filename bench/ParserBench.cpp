// Parsing a long transaction answer (10,000 records) with the list parser, beside a bare
// nlohmann-json parse of the same body: the parser should cost at most twice the bare parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/GetsJSONValues.h"

namespace {

// A transaction answer as the server sends it: 15 members per record, texts, amounts in fen,
// dates and card numbers.
const std::string& transactionAnswer() {
    static const std::string body = [] {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 10000; ++i) {
            list.push_back({{"AccAmt", -(i % 997) * 10},
                            {"AccTypeName", "主钱包"},
                            {"Account", "2013" + std::to_string(100000 + i % 500)},
                            {"CardBalance", 123456 - i},
                            {"ConsumeType", "消费"},
                            {"EffectDate", "2014-03-" + std::to_string(10 + i % 18)},
                            {"FromJnNumber", 9000000000LL + i},
                            {"JnDateTime", "2014-03-01 12:" + std::to_string(10 + i % 50) + ":00"},
                            {"PosCode", "POS" + std::to_string(i % 64)},
                            {"MercAccount", 1000 + i % 40},
                            {"MercName", "第一食堂"},
                            {"SysCode", 1},
                            {"SysName", "餐饮系统"},
                            {"TranAmt", (i % 997) * 10.5},
                            {"TranName", i % 7 ? "消费" : "充值"}});
        }
        return nlohmann::json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
    }();
    return body;
}

void BM_BareJsonParse(benchmark::State& state) {
    const std::string& body = transactionAnswer();
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_getsAweekAndHistoryData(benchmark::State& state) {
    const std::string& body = transactionAnswer();
    for (auto _ : state) {
        core::ItemList records = core::GetsJSONValues::getsAweekAndHistoryData(body);
        benchmark::DoNotOptimize(records);
        if (records.size() != 10000)
            state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_getsAweekAndHistoryData)->Unit(benchmark::kMillisecond);

}  // namespace
