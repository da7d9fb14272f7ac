// The sample server under many clients at once: 64 libcurl handles side by side, each posting
// the session check's form, with their connections kept from one round to the next as a client
// keeps them. A round is served once every one of the 64 has its answer.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

#include "kit/testing/SampleServerProcess.h"

namespace {

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_SampleServerClientsSideBySide(benchmark::State& state) {
    const auto clients = static_cast<size_t>(state.range(0));
    kit::testing::SampleServerProcess server;
    if (!server.running()) {
        state.SkipWithError("the sample server did not start");
        return;
    }
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(clients));
    const std::string url = server.baseUrl() + "/Api/Account/IsSignIn";
    std::vector<CURL*> handles;
    for (size_t i = 0; i < clients; ++i) {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "iPlanetDirectoryPro=");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
        handles.push_back(handle);
    }
    size_t failures = 0;
    for (auto _ : state) {
        for (CURL* handle : handles)
            curl_multi_add_handle(multi, handle);
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
                ++failures;
        for (CURL* handle : handles)
            curl_multi_remove_handle(multi, handle);
    }
    for (CURL* handle : handles)
        curl_easy_cleanup(handle);
    curl_multi_cleanup(multi);
    if (failures > 0)
        state.SkipWithError("requests failed");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * clients));
}

}  // namespace

BENCHMARK(BM_SampleServerClientsSideBySide)
    ->Arg(1)
    ->Arg(64)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
