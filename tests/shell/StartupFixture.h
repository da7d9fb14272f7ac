// What the start-up and application-delegate tests share: a Driver (its own app home and the
// manual clock), a FakeServer answering the three start-up requests, the screen table with
// small stand-ins under the home root's names, and the launched application delegate.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/MyNavigationController.h"
#include "core/PushWayScreen.h"
#include "core/ScreenRegistry.h"
#include "kit/base/Bundle.h"
#include "kit/base/Json.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Application.h"
#include "kit/ui/ViewController.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenTable.h"
#include "shell/WelcomeView.h"

namespace shelltest {

inline constexpr const char* kConfigPath = "/Api/System/GetAppConfig";
inline constexpr const char* kFunctionPath = "/Api/System/GetAppByType";
inline constexpr const char* kPicturePath = "/Api/System/GetPicture";
inline constexpr const char* kPollPath = "/Api/VelNotice/GetMyMsg";

// Stand-ins for the two home roots, counting how many were made.
struct TabsStandIn : kit::ViewController {
    inline static int made = 0;
    TabsStandIn() { ++made; }
};
struct SingleStandIn : kit::ViewController {
    inline static int made = 0;
    SingleStandIn() { ++made; }
};
// A notification screen: records whether it knew it came from a notification when it loaded.
struct MessageStandIn : kit::ViewController, core::PushWayScreen {
    bool pushWayAtLoad = false;
    void viewDidLoad() override { pushWayAtLoad = isFromPushWay(); }
};

using ConfigItems = std::vector<std::pair<std::string, kit::Json>>;

inline ConfigItems defaultConfig() {
    return {{"Vesion", "1.2.0.6"}, {"IsMustUpgrade", "0"}, {"Remark", "修复了若干问题"},
            {"FunVesion", "7"},    {"SchCode", "S01"},     {"SchName", "测试大学"},
            {"FirstPage", "3"},    {"ServicePhone", "123"}};
}

inline std::string configBody(const ConfigItems& items) {
    kit::Json list = kit::Json::array();
    for (const auto& [k, v] : items)
        list.push_back({{"K", k}, {"V", v}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

inline ConfigItems with(ConfigItems items, const std::string& key, kit::OptJson value) {
    std::erase_if(items, [&](const auto& item) { return item.first == key; });
    if (value)
        items.emplace_back(key, *value);
    return items;
}

inline std::string functionBody() {
    kit::Json point = {{"Code", "CardManage"},
                       {"ID", 1},
                       {"IconName", "card"},
                       {"IsDisplay", true},
                       {"IsEnable", true},
                       {"IsNeedLogin", false},
                       {"Name", "一卡通"},
                       {"Order", 1},
                       {"ParentID", 0},
                       {"StartContext", ""},
                       {"IsNeedPermission", false},
                       {"Paras", ""}};
    kit::Json other = point;
    other["Code"] = "News";
    other["IconName"] = "news";
    other["Name"] = "校园新闻";
    other["ID"] = 2;
    other["Order"] = 2;
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", {point, other}}}.dump();
}

inline std::string pictureBody(int banners, bool welcome = true) {
    kit::Json list = kit::Json::array();
    if (welcome)
        list.push_back({{"PicType", "WelPic"}, {"PicPath", "/pictures/welcome.png"}});
    for (int i = 1; i <= banners; ++i)
        list.push_back(
            {{"PicType", "Banner"}, {"PicPath", "/pictures/b" + std::to_string(i) + ".png"}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        kit::Settings::shared().set("serverHost", server.host());
        kit::Bundle::setShortVersion("1.2.0.6");
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
        registry.registerClass<TabsStandIn>("MyTabBarController");
        registry.registerClass<SingleStandIn>("SingleUIView");
        TabsStandIn::made = 0;
        SingleStandIn::made = 0;
        answerStartUp(defaultConfig());
    }
    ~StartupFixture() override {
        kit::Application::resetShared();  // the delegate, its window and screens
        core::ScreenRegistry::shared().clear();
        kit::Bundle::setShortVersion("1.2.0.6");
    }

    void answerStartUp(const ConfigItems& config, int banners = 3) {
        server.answerJson(kConfigPath, configBody(config));
        server.answerJson(kFunctionPath, functionBody());
        server.answerJson(kPicturePath, pictureBody(banners));
    }

    kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    std::shared_ptr<shell::AppDelegate> launch() {
        delegate = std::make_shared<shell::AppDelegate>();
        kit::Application::shared().launch(delegate);
        driver.settle();
        return delegate;
    }
    kit::Window& window() { return *delegate->window(); }
    std::shared_ptr<kit::ViewController> root() { return window().rootViewController(); }
    // The start-up screen while it is the window's root screen.
    std::shared_ptr<shell::WelcomeView> welcome() {
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(root());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<shell::WelcomeView>(nav->viewControllers().front());
    }
    bool rootIs(const std::string& name) {
        auto r = root();
        return r && core::ScreenRegistry::shared().isKindOf(*r, name);
    }
    // The home root's screen: the tab bar stand-in, or the single-page screen in its navigation
    // controller; null while another root is shown.
    std::shared_ptr<kit::ViewController> homeScreen() {
        auto r = root();
        if (std::dynamic_pointer_cast<TabsStandIn>(r))
            return r;
        if (auto nav = std::dynamic_pointer_cast<core::MyNavigationController>(r))
            if (!nav->viewControllers().empty() &&
                std::dynamic_pointer_cast<SingleStandIn>(nav->viewControllers().front()))
                return nav->viewControllers().front();
        return nullptr;
    }
    bool leftStartUp() { return welcome() == nullptr; }
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return driver.runUntil(done, seconds);
    }
    // Lets answers still on their way arrive (waits for quiet).
    void letAnswersArrive() { driver.waitForQuiet(server); }
    // A UI table as a previous run left it.
    void storeFunctionList() {
        auto record = core::HttpDataItem::make();
        record->setObj(kit::Json("Stored"));
        record->setObj3(kit::Json("stored-icon"));
        core::Database::shared().rewriteTable({record}, "UI");
    }
    size_t uiRows() { return core::Database::shared().readItem(0, 100, "UI").size(); }

    kit::testing::Driver driver;  // first: its app home holds everything below
    kit::testing::FakeServer server;
    std::shared_ptr<shell::AppDelegate> delegate;
};

}  // namespace shelltest
