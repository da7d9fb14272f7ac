// What the payment screen tests share: the headless driver with a fake server named by
// `Server`, a signed-in user's keys, the school's code and name, and small helpers to open a
// screen, wait for its requests and read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenRegistry.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace paytest {

inline kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

// The answer envelope.
inline std::string envelope(const kit::Json& obj, const kit::Json& success = true,
                            const kit::Json& msg = "") {
    return kit::Json{{"success", success}, {"msg", msg}, {"obj", obj}}.dump();
}

class PaymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        defaults().set("iPlanetDirectoryPro", "token-1");
        defaults().set("snoKey", "20150101");
        defaults().set("SchCode", "DHSF");
        defaults().set("SchName", "东湖大学");
        defaults().set("FirstPage", "0");
        kit::Device::reset();
    }
    void TearDown() override { kit::Device::reset(); }

    // Pushes a new screen of T and runs what became ready.
    template <class T>
    std::shared_ptr<T> open() {
        auto screen = std::make_shared<T>();
        driver.push(screen);
        driver.settle();
        return screen;
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(driver.topViewController());
    }
    // Runs until request `number` of the screen has been made and is no longer running (its
    // answer or failure handled).
    template <class Screen>
    bool settled(Screen& screen, int number) {
        return driver.runUntil([&] {
            auto request = screen.dataDict().existingRequest(number);
            return request && !request->isRunning();
        });
    }
    // Whether request `number` of the screen runs now.
    template <class Screen>
    static bool running(Screen& screen, int number) {
        auto request = screen.dataDict().existingRequest(number);
        return request && request->isRunning();
    }

    bool toastShown(const std::string& text) const {
        const auto& history = driver.toastHistory();
        return std::find(history.begin(), history.end(), text) != history.end();
    }
    size_t toastCount(const std::string& text) const {
        const auto& history = driver.toastHistory();
        return static_cast<size_t>(std::count(history.begin(), history.end(), text));
    }
    // Taps the client's back button of the top screen.
    bool tapBack() {
        auto screen = driver.topViewController();
        auto item = screen ? screen->navigationItem().leftBarButtonItem() : nullptr;
        return item && item->customView() && driver.tap(*item->customView());
    }
    std::string cellText(kit::TableView& table, const kit::IndexPath& path) {
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPath(path, kit::ScrollPosition::None, false);
        auto cell = table.cellForRowAtIndexPath(path);
        return cell ? cell->textLabel()->text() : std::string("<no cell>");
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::FakeServer server;
};

}  // namespace paytest
