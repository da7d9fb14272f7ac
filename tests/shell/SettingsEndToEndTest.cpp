// The settings against the real sample server offering another version: the start-up's offer
// put off, the settings from the More list, the phone binding after a sign-in, the bound number
// in the next run's sign-in, and the update page from the version check.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "kit/base/Bundle.h"
#include "kit/base/Settings.h"
#include "kit/testing/SampleServerProcess.h"
#include "shell/AppDelegate.h"
#include "shell/ChangeTelView.h"
#include "shell/LoginView.h"
#include "shell/MoreView.h"
#include "shell/MyTabBarController.h"
#include "shell/SystemSetView.h"
#include "shell/UpdatesView.h"
#include "shell/WelcomeView.h"

namespace {

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.startError();
        kit::Bundle::setShortVersion("1.2.0.6");
        kit::Settings::shared().set("serverHost", server.host());
        defaults().set("firstStart", true);  // the guide pages were seen on an earlier start
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    // A launch through the start-up, putting off its update offer, to the tab bar, which moves
    // into the driver's window.
    std::shared_ptr<shell::MyTabBarController> launch() {
        delegate = std::make_shared<shell::AppDelegate>();
        if (!kit::Application::shared().launch(delegate))
            return nullptr;
        if (!driver.runUntil([&] { return driver.alert() != nullptr; }, 30))
            return nullptr;
        EXPECT_EQ(driver.alert()->tag(), shell::WelcomeView::kOptionalUpdateTag);
        EXPECT_TRUE(driver.pressAlertButton("稍后更新"));
        auto home = [&] {
            return std::dynamic_pointer_cast<shell::MyTabBarController>(
                delegate->window()->rootViewController());
        };
        if (!driver.runUntil([&] { return home() != nullptr; }, 30))
            return nullptr;
        auto tabs = home();
        delegate->window()->setRootViewController(nullptr);
        driver.setRoot(tabs);
        driver.window().makeKeyAndVisible();
        return tabs;
    }
    // 更多, then 设置.
    std::shared_ptr<shell::SystemSetView> openSettings(shell::MyTabBarController& tabs) {
        if (!driver.tap(*tabs.buttonArray().back()))
            return nullptr;
        auto more = std::dynamic_pointer_cast<shell::MoreView>(driver.topViewController());
        if (!more)
            return nullptr;
        const kit::Json& rows = more->dataArray();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].value("Name", "") == "设置" &&
                driver.selectRow(*more->tableView(), {0, static_cast<int>(i)}))
                return std::dynamic_pointer_cast<shell::SystemSetView>(driver.topViewController());
        return nullptr;
    }
    // The function row of section 0 named `name`.
    bool tapFunction(shell::SystemSetView& settings, const std::string& name) {
        kit::Json records = settings.functionRecords();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].value("name", "") == name)
                return driver.selectRow(*settings.table(), {0, static_cast<int>(i)});
        return false;
    }
    // The sign-in the binding asks for, ending on the binding screen.
    std::shared_ptr<shell::ChangeTelView> signInToBinding() {
        auto login = std::dynamic_pointer_cast<shell::LoginView>(driver.topViewController());
        if (!login || !driver.runUntil([&] { return login->passTextField() != nullptr; }))
            return nullptr;
        if (!driver.type(*login->userTextField(), "20150101") ||
            !driver.type(*login->passTextField(), "123456") || !driver.tap("登 录"))
            return nullptr;
        driver.runUntil([&] {
            return std::dynamic_pointer_cast<shell::ChangeTelView>(driver.topViewController()) !=
                   nullptr;
        });
        return std::dynamic_pointer_cast<shell::ChangeTelView>(driver.topViewController());
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server{{"--config", "Vesion=9.9"}};
    std::shared_ptr<shell::AppDelegate> delegate;
};

}  // namespace

TEST_F(SettingsEndToEndTest, BindAPhoneAndFollowTheOfferedUpdate) {
    auto tabs = launch();
    ASSERT_TRUE(tabs) << ::testing::PrintToString(driver.shownTexts());
    auto settings = openSettings(*tabs);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->badgeView()->isHidden()) << "the start-up's offer is remembered";
    ASSERT_TRUE(tapFunction(*settings, "绑定手机"));
    auto binding = signInToBinding();
    ASSERT_TRUE(binding) << ::testing::PrintToString(driver.shownTexts());
    EXPECT_EQ(binding->userTextField()->text(), "13800000001");

    ASSERT_TRUE(driver.clearText(*binding->userTextField()));
    ASSERT_TRUE(driver.type(*binding->userTextField(), "13712345678"));
    ASSERT_TRUE(driver.type(*binding->passTextField(), "123456"));
    ASSERT_TRUE(driver.tap("绑定手机号"));
    ASSERT_TRUE(driver.runUntil([&] { return driver.alert() != nullptr; }));
    EXPECT_EQ(driver.alert()->tag(), 1) << driver.alert()->message();
    ASSERT_TRUE(driver.pressAlertButton("好的"));

    // Opened again in this run, the screen shows the number stored at sign-in.
    driver.navigationController()->popToViewController(*settings, false);
    driver.settle();
    ASSERT_TRUE(tapFunction(*settings, "绑定手机"));
    auto again = std::dynamic_pointer_cast<shell::ChangeTelView>(driver.topViewController());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userTextField()->text(), "13800000001");

    // The next run signs in afresh and is given the bound number.
    driver.setRoot(nullptr);
    tabs = launch();
    ASSERT_TRUE(tabs);
    settings = openSettings(*tabs);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(tapFunction(*settings, "绑定手机"));
    binding = signInToBinding();
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->userTextField()->text(), "13712345678");

    // The version check offers the update and opens its page.
    driver.navigationController()->popToViewController(*settings, false);
    driver.settle();
    ASSERT_TRUE(driver.selectRow(*settings->table(), {1, 1}));
    ASSERT_TRUE(driver.runUntil([&] { return driver.alert() != nullptr; }));
    EXPECT_EQ(driver.alert()->message(), "新版本优化了校园卡服务,建议立即更新。");
    ASSERT_TRUE(driver.pressAlertButton("立即更新"));
    driver.settle();
    auto page = std::dynamic_pointer_cast<shell::UpdatesView>(driver.topViewController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(tabs->isTabBarShown());
}
