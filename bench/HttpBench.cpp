// Round trips of the request object against a loopback server: one at a time, and 64 side by
// side, so that changes to the HTTP path show what they cost.
#include <benchmark/benchmark.h>

#include "core/HttpDownLoad.h"
#include "core/ServerUrl.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"

namespace {

// Measures how long form requests take from sending to the delegate's answer. The request objects
// are built once and reused; each iteration sends all of them, numbered by their index, then turns
// the main run loop until the shared counter reaches the batch size. Failures count like
// completions, so a failed request ends its wait too.
class Counter : public core::HttpDownLoadDelegate {
public:
    int done = 0;
    void downLoadComplete(core::HttpDownLoad&) override { ++done; }
    void downLoadFailed(core::HttpDownLoad&) override { ++done; }
};

void runRoundTrips(benchmark::State& state, int parallel) {
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    server.answerJson("/Api/Card/GetCardEaccInfo", R"({"success":true,"msg":"","obj":[]})");
    kit::UserDefaults::standard().set("Server", server.host());
    auto counter = std::make_shared<Counter>();
    std::vector<std::shared_ptr<core::HttpDownLoad>> requests;
    for (int i = 0; i < parallel; ++i) {
        requests.push_back(core::HttpDownLoad::make());
        requests.back()->setDelegate(counter);
    }
    std::string url = core::serverUrl("%@/Api/Card/GetCardEaccInfo");
    core::Form form{{"iPlanetDirectoryPro", "token"}, {"account", ""}};
    for (auto _ : state) {
        // Reset before sending: a count left at the batch size would satisfy the wait below before
        // any answer came.
        counter->done = 0;
        for (int i = 0; i < parallel; ++i)
            requests[i]->downLoadWithUrl(url, form, i);
        kit::RunLoop::main().runUntil([&] { return counter->done == parallel; }, 30);
    }
    // One iteration of the parallel run counts as 64 items, so the item rate of both benchmarks is
    // per request.
    state.SetItemsProcessed(state.iterations() * parallel);
}

void BM_HttpDownLoadSequential(benchmark::State& state) {
    runRoundTrips(state, 1);
}
void BM_HttpDownLoadParallel64(benchmark::State& state) {
    runRoundTrips(state, 64);
}

}  // namespace

BENCHMARK(BM_HttpDownLoadSequential)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpDownLoadParallel64)->UseRealTime()->Unit(benchmark::kMillisecond);
