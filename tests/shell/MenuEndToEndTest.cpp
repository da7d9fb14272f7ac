// The client's main road against the real sample server: launch, the start-up, the home tab,
// a function menu, a function that needs a sign-in, the sign-in, and the function itself.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "kit/base/Settings.h"
#include "kit/testing/SampleServerProcess.h"
#include "shell/AppDelegate.h"
#include "shell/HomePageCell.h"
#include "shell/HomeView.h"
#include "shell/LoginView.h"
#include "shell/MySubView.h"
#include "shell/MyTabBarController.h"
#include "tests/support/GridTiles.h"

using menutest::FunctionScreen;

TEST(MenuEndToEndTest, FromLaunchThroughAMenuAndTheSignInToTheFunction) {
    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    kit::Settings::shared().set("serverHost", server.host());  // the start-up sets `Server`
    defaults.set("firstStart", true);  // the guide pages were seen on an earlier start
    auto& registry = core::ScreenRegistry::shared();
    registry.clear();
    shell::registerClientScreens(registry);
    // The card-message screen belongs to another part of the client.
    registry.registerClass<FunctionScreen>("MyCardNewsView");

    auto delegate = std::make_shared<shell::AppDelegate>();
    ASSERT_TRUE(kit::Application::shared().launch(delegate));
    auto homeRoot = [&] {
        return std::dynamic_pointer_cast<shell::MyTabBarController>(
            delegate->window()->rootViewController());
    };
    ASSERT_TRUE(driver.runUntil([&] { return homeRoot() != nullptr; }, 30))
        << "the start-up did not reach the home root: "
        << (driver.alert() ? driver.alert()->message() : std::string("no alert")) << " "
        << delegate->window()->describeTree();

    // The home root moves into the driver's window, where the test taps it.
    auto tabs = homeRoot();
    delegate->window()->setRootViewController(nullptr);
    driver.setRoot(tabs);
    driver.window().makeKeyAndVisible();

    // The sample school's tab look: four groups and "更多".
    ASSERT_EQ(tabs->buttonArray().size(), 5u);
    EXPECT_EQ(menutest::captionOf(*tabs->buttonArray()[4])->text(), "更多");
    auto home = std::dynamic_pointer_cast<shell::HomeView>(driver.topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->label()->text(), "东湖大学");
    EXPECT_TRUE(home->scrollview()) << "the banners of the start-up";
    EXPECT_EQ(menutest::codesOf(home->allFunctionArray()).front(), "SetCardLost");

    // A function menu: the card applications.
    ASSERT_TRUE(testsupport::tapTile(driver, *home, "一卡通应用"));
    auto sub = std::dynamic_pointer_cast<shell::MySubView>(driver.topViewController());
    ASSERT_TRUE(sub);
    EXPECT_FALSE(tabs->isTabBarShown());
    EXPECT_EQ(menutest::codesOf(sub->allFunctionArray()),
              (std::vector<std::string>{"CardNotice", "MyCardNews", "FreeRice", "CardReissue"}));

    // The card messages need a sign-in; the server says there is no session.
    ASSERT_TRUE(testsupport::tapTile(driver, *sub, "卡消息"));
    ASSERT_TRUE(driver.runUntil([&] {
        return std::dynamic_pointer_cast<shell::LoginView>(driver.topViewController()) != nullptr;
    }));
    auto login = std::dynamic_pointer_cast<shell::LoginView>(driver.topViewController());
    ASSERT_TRUE(driver.runUntil([&] { return login->passTextField() != nullptr; }));
    ASSERT_TRUE(driver.type(*login->userTextField(), "20150101"));
    ASSERT_TRUE(driver.type(*login->passTextField(), "123456"));
    ASSERT_TRUE(driver.tap("登 录"));

    // Signed in, the client lands on the function.
    ASSERT_TRUE(driver.runUntil([&] {
        return std::dynamic_pointer_cast<FunctionScreen>(driver.topViewController()) != nullptr;
    })) << ::testing::PrintToString(driver.shownTexts());
    EXPECT_EQ(driver.topViewController()->title(), "卡消息");
    EXPECT_TRUE(delegate->mbool());
    EXPECT_TRUE(defaults.contains("iPlanetDirectoryPro"));

    // Back in the menu, the server now confirms the session: the function opens at once.
    driver.navigationController()->popToViewController(*sub, false);
    driver.settle();
    ASSERT_TRUE(testsupport::tapTile(driver, *sub, "卡消息"));
    ASSERT_TRUE(driver.runUntil([&] {
        return std::dynamic_pointer_cast<FunctionScreen>(driver.topViewController()) != nullptr;
    }));

    // A function that has no screen yet ends in the alert.
    driver.navigationController()->popToViewController(*sub, false);
    driver.settle();
    ASSERT_TRUE(testsupport::tapTile(driver, *sub, "补办校园卡"));
    ASSERT_TRUE(driver.runUntil([&] { return driver.alert() != nullptr; }));
    EXPECT_EQ(driver.alert()->message(), "暂未启用 , 敬请期待");
    EXPECT_TRUE(driver.pressAlertButton("OK"));
    EXPECT_EQ(driver.topViewController(), sub);
}
