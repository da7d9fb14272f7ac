// The client against the real sample server, from launch to the home root: the first run
// through the guide pages, the next run straight to the home root.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Database.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/Application.h"
#include "kit/ui/ImageLoader.h"
#include "shell/AppDelegate.h"
#include "shell/BootScreenView.h"
#include "shell/ScreenTable.h"

namespace {

// Stand-ins while the real home roots are not in the screen table.
struct TabsStandIn : kit::ViewController {};
struct SingleStandIn : kit::ViewController {};

// Members are built in declaration order before the constructor body, so the driver comes first
// and server.host() can already be read there. They are destroyed in reverse order.
class StartupEndToEndTest : public ::testing::Test {
protected:
    StartupEndToEndTest() {
        kit::Settings::shared().set("serverHost", server.host());
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
        if (!registry.contains("MyTabBarController"))
            registry.registerClass<TabsStandIn>("MyTabBarController");
        if (!registry.contains("SingleUIView"))
            registry.registerClass<SingleStandIn>("SingleUIView");
    }
    ~StartupEndToEndTest() override {
        // This body runs before the members are destroyed, so the application is reset while the
        // driver and the server still exist.
        kit::Application::resetShared();
        core::ScreenRegistry::shared().clear();
    }
    // The delegate is stored before the launch because the conditions passed in read its window.
    // The result of the wait is not checked here: after 30 seconds without success the current
    // root is returned, and the caller has to test it.
    std::shared_ptr<kit::ViewController> launchAndWait(const std::function<bool()>& reached) {
        delegate = std::make_shared<shell::AppDelegate>();
        kit::Application::shared().launch(delegate);
        driver.runUntil(reached, 30);
        return delegate->window()->rootViewController();
    }
    bool atHomeRoot() {
        auto root = delegate->window()->rootViewController();
        return root && core::ScreenRegistry::shared().isKindOf(*root, "MyTabBarController");
    }

    kit::testing::Driver driver;
    kit::testing::SampleServerProcess server;
    std::shared_ptr<shell::AppDelegate> delegate;
};

}  // namespace

TEST_F(StartupEndToEndTest, FromLaunchToTheHomeRoot) {
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();

    auto root = launchAndWait([&] {
        return std::dynamic_pointer_cast<shell::BootScreenView>(
                   delegate->window()->rootViewController()) != nullptr;
    });
    auto guide = std::dynamic_pointer_cast<shell::BootScreenView>(root);
    ASSERT_NE(guide, nullptr) << "the first run did not reach the guide pages";
    EXPECT_EQ(defaults.text("Server"), server.host());
    EXPECT_EQ(defaults.text("SchCode"), "DHSF");
    EXPECT_EQ(defaults.text("SchName"), "东湖大学");
    EXPECT_FALSE(core::Database::shared().readItem(0, 100, "UI").empty());
    auto banners = defaults.object("MyImgageUrlNumber");
    ASSERT_TRUE(banners && banners->is_array());
    EXPECT_EQ(banners->size(), 3u);
    EXPECT_EQ(defaults.text("welcomeImageUrl"), "/pictures/welcome.png");
    EXPECT_EQ(kit::AlertView::topAlert(), nullptr);

    auto& pages = *guide->scrollView();
    double w = pages.bounds().width();
    driver.scroll(pages, {2 * w, 0});
    driver.scroll(pages, {2 * w + 30, 0});
    EXPECT_TRUE(atHomeRoot());

    // The next run: the list is stored and its version unchanged; straight to the home root.
    size_t rows = core::Database::shared().readItem(0, 100, "UI").size();
    kit::Application::resetShared();
    launchAndWait([&] { return atHomeRoot(); });
    EXPECT_TRUE(atHomeRoot());
    EXPECT_EQ(core::Database::shared().readItem(0, 100, "UI").size(), rows);
}

TEST_F(StartupEndToEndTest, TheLastRunsBannersDecodeFromThePictureCacheAtTheLaunch) {
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("firstStart", true);  // not the first start: straight to the home root
    launchAndWait([&] { return atHomeRoot(); });
    ASSERT_TRUE(atHomeRoot());
    ASSERT_TRUE(driver.waitForQuiet()) << "the home's banners did not come";
    auto banners = defaults.object("MyImgageUrlNumber");
    ASSERT_TRUE(banners && banners->is_array() && !banners->empty());

    // The next run, with the pictures in the cache. Once the launch has returned, the cache is
    // gone: what the loader still has, it took at the launch.
    kit::Application::resetShared();
    delegate = std::make_shared<shell::AppDelegate>();
    kit::Application::shared().launch(delegate);
    std::error_code ec;
    std::filesystem::remove_all(kit::AppPaths::library() / "Caches" / "images", ec);
    for (const auto& banner : *banners) {
        std::string url = core::baseUrl() + banner.value("PicPath", "");
        auto image = kit::ImageLoader::shared().cachedImage(url);
        ASSERT_NE(image, nullptr) << url << " was not taken from the cache at the launch";
        EXPECT_FALSE(image->isPlaceholder()) << url;
        EXPECT_FALSE(image->pixels().empty()) << url;
    }
    driver.runUntil([&] { return atHomeRoot(); }, 30);
    EXPECT_TRUE(atHomeRoot());
}
