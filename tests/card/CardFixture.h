// What the card-screen tests share: a headless driver, a fake server named by `Server`, a
// signed-in session of the sample student, card-account answers and photos.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ViewController.h"

namespace cardtest {

constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";
constexpr const char* kPhotoPath = "/api/card/getmyphoto";
constexpr const char* kEaccPath = "/Api/Card/GetEaccInfo";

inline kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

// A card-account record as the server sends it; `changes` replace or add members.
inline kit::Json cardRecord(const kit::Json& changes = kit::Json::object()) {
    kit::Json card = {
        {"bankbalance", 0},
        {"bankno", "6222020200112233445"},
        {"cardbalance", 12850},
        {"cardno", "300101"},
        {"frozen", 0},
        {"name", "张小明"},
        {"showbankbalance", "0"},
        {"sno", "20150101"},
        {"state", 0},
        {"tmpbalance", 0},
        {"pretmpbalance", 0},
        {"standingname", "本科生"},
        {"deptname", "计算机科学与技术学院"},
        {"cardtype", "学生卡"},
        {"showbankno", "6222************3445"},
        {"showusertype", "学生"},
        {"eaccinfos", kit::Json::array({{{"Name", "电子钱包"}, {"Code", "E300101"}}})}};
    for (const auto& [key, value] : changes.items())
        card[key] = value;
    return card;
}

inline std::string envelope(bool success, const std::string& msg, const kit::Json& obj) {
    return kit::Json{{"success", success}, {"msg", msg}, {"obj", obj}}.dump();
}

inline std::string cardAnswer(const kit::Json& changes = kit::Json::object()) {
    return envelope(true, "", cardRecord(changes));
}

inline std::string pngOf(int w, int h, uint8_t shade) {
    auto image = kit::Image::blank(w, h);
    for (auto& b : image->mutablePixels())
        b = shade;
    return image->pngData();
}

inline core::ItemList storedCards() {
    return core::Database::shared().readItem(0, 10, "InfoTable");
}

// Stores a card-account record as the prefetch of an earlier screen would have.
inline void storeCard(const kit::Json& changes = kit::Json::object()) {
    auto record = core::HttpDataItem::make();
    kit::Json card = cardRecord(changes);
    record->setObj3(card["cardno"]);
    record->setObj5(card["name"]);
    record->setObj8(card["state"]);
    core::Database::shared().insertArray({record}, "InfoTable");
}

// The card function menu as the back actions see it.
class CardMenuStandIn : public kit::ViewController {};
// Any other screen on the stack.
class OtherScreen : public kit::ViewController {};

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        defaults().set("iPlanetDirectoryPro", "token-1");
        defaults().set("accountKey", "300101");
        defaults().set("snoKey", "20150101");
        server.answerJson(kInfoPath, cardAnswer());
        server.answer(kPhotoPath, {200, pngOf(80, 90, 120), "image/png"});
        core::ScreenRegistry::shared().clear();
        core::ScreenRegistry::shared().registerClass<CardMenuStandIn>("CardManageView");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Pushes `screen` and waits until its requests have come back.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        driver.push(screen);
        quiet();
        return screen;
    }
    // Runs until every request started has been answered (or has failed) and delivered.
    void quiet() {
        ASSERT_TRUE(driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; }))
            << "requests still pending";
    }
    std::vector<std::string> toasts() const { return driver.toastHistory(); }
    std::string lastToast() const {
        return driver.toastHistory().empty() ? std::string() : driver.toastHistory().back();
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::FakeServer server;
};

}  // namespace cardtest
