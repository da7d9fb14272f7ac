// What the menu tests share: function lists written into table `UI` through the real parser and
// store, small screens registered for function codes, a sign-in screen that records what it was
// given, and the signed-in state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AppDelegateBase.h"
#include "core/GetsJSONValues.h"
#include "core/ScreenRegistry.h"
#include "core/SignInScreen.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "shell/ScreenTable.h"

namespace menutest {

// One function point as the server sends it in the function list.
struct Point {
    int id;
    int parent;  // 0: top level
    std::string code;
    std::string name;
    bool login = false;
    bool permission = false;
    std::string paras = "";
    std::string icon = "icon.png";
};

inline kit::Json json(const Point& p, int order) {
    return kit::Json{{"ID", p.id},
                     {"ParentID", p.parent},
                     {"Code", p.code},
                     {"Name", p.name},
                     {"IconName", p.icon},
                     {"Order", order},
                     {"IsDisplay", true},
                     {"IsEnable", true},
                     {"IsNeedLogin", p.login},
                     {"IsNeedPermission", p.permission},
                     {"Paras", p.paras},
                     {"StartContext", ""}};
}

// Writes the points, in this order, as the function list the client stores (table `UI` and
// the sign-in flags "%@login").
inline void storeFunctions(const std::vector<Point>& points) {
    kit::Json list = kit::Json::array();
    for (size_t i = 0; i < points.size(); ++i)
        list.push_back(json(points[i], static_cast<int>(i + 1)));
    core::GetsJSONValues::getsUIData(
        kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump());
}
inline void storeFunctionJson(const kit::Json& list) {
    core::GetsJSONValues::getsUIData(
        kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump());
}

// A carousel list of n banner pictures as the start-up stores it, b0.png to b(n-1).png.
inline kit::Json banners(size_t n) {
    kit::Json list = kit::Json::array();
    for (size_t i = 0; i < n; ++i)
        list.push_back(
            {{"PicType", "Banner"}, {"PicPath", "/pictures/b" + std::to_string(i) + ".png"}});
    return list;
}

// A function screen of the client's, standing in for screens built elsewhere.
class FunctionScreen : public kit::ViewController {};

// The sign-in screen as the dispatcher and the More list see it.
class SignInStandIn : public core::SignInScreen {};

inline kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

inline std::vector<std::string> codesOf(const kit::Json& records) {
    std::vector<std::string> codes;
    for (const auto& r : records)
        codes.push_back(r.value("code", std::string("?")));
    return codes;
}

// The caption label laid on a tab button.
inline std::shared_ptr<kit::Label> captionOf(const kit::Button& button) {
    for (const auto& sub : button.subviews())
        if (auto label = std::dynamic_pointer_cast<kit::Label>(sub);
            label && label != button.titleLabel())
            return label;
    return nullptr;
}

// A test with the headless driver, a fake server named by `Server`, an application delegate
// holding the signed-in flag, and the client's screen table with stand-ins for the sign-in
// screen and the function screens.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        kit::Application::shared().setDelegate(delegate);
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
        registry.registerClass<SignInStandIn>("LoginView");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    void registerFunction(const std::string& className) {
        core::ScreenRegistry::shared().registerClass<FunctionScreen>(className);
    }
    // A session: the token stored and the signed-in flag set (as a sign-in leaves them).
    void signIn(bool signedInThisRun = true) {
        defaults().set("iPlanetDirectoryPro", "token-1");
        defaults().set("snoKey", "20150101");
        delegate->setMbool(signedInThisRun);
    }
    std::shared_ptr<kit::ViewController> top() const { return driver.topViewController(); }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::FakeServer server;
    std::shared_ptr<core::AppDelegateBase> delegate = std::make_shared<core::AppDelegateBase>();
};

}  // namespace menutest
