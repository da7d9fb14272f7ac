// What the tests of the paging card lists share: a driver, a fake server named by `Server` that
// answers the card-account prefetch with a refusal, answer envelopes, and waiting for quiet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ScreenRegistry.h"
#include "kit/base/Json.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"

namespace cardtest {

inline std::string envelope(const kit::Json& obj, bool success = true) {
    return kit::Json{{"success", success}, {"msg", success ? "" : "NL"}, {"obj", obj}}.dump();
}

inline kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

class CardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        server.answerJson("/Api/Card/GetCardEaccInfo", envelope(nullptr, false));
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // A session as a sign-in leaves it.
    void signIn() {
        defaults().set("iPlanetDirectoryPro", "token-1");
        defaults().set("accountKey", "300101");
    }
    // Runs until no request is on its way and what it caused has run.
    void waitForQuiet() {
        ASSERT_TRUE(driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; }));
        driver.settle();
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::FakeServer server;
};

}  // namespace cardtest
