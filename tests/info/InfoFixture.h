// What the campus-information screen tests share: a Driver and a FakeServer with the server
// host stored, the card-account prefetch answered "not signed in", answer builders, and a
// watchdog for tests of the synchronous hand-off.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/ScreenRegistry.h"
#include "kit/base/Json.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"

namespace infotest {

inline std::string envelope(const kit::Json& obj, bool success = true) {
    return kit::Json{{"success", success}, {"msg", ""}, {"obj", obj}}.dump();
}

// Ends the process when the test has not finished within `seconds`: a deadlock shows as a
// failure instead of a hung test run.
class Watchdog {
public:
    explicit Watchdog(double seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [this] { return finished_; })) {
                  std::fprintf(stderr, "watchdog: the test did not finish (deadlock?)\n");
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        server.answerJson("/Api/Card/GetCardEaccInfo",
                          R"({"success":false,"msg":"NL","obj":null})");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    // Runs the loop until no request is running any more.
    bool quiet(double seconds = 10) {
        return driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; },
                               seconds);
    }
    bool requested(const std::string& path, size_t count = 1, double seconds = 10) {
        return driver.runUntil([&] { return server.count(path) >= count; }, seconds);
    }
    template <class Screen>
    std::shared_ptr<Screen> open() {
        auto screen = std::make_shared<Screen>();
        driver.push(screen);
        return screen;
    }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
};

}  // namespace infotest
