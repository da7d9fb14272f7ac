// The headless tour of scripts/run (scripts/tour.txt) run by the client's own program loop
// against the real sample server: it gets through the guide pages and the home grid to a
// function that needs a sign-in, signs in, and ends on that function's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ScreenRegistry.h"
#include "kit/base/UserDefaults.h"
#include "kit/render/RunApplication.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/LoginView.h"
#include "shell/ScreenTable.h"

namespace fs = std::filesystem;

namespace {

fs::path tourScript() {
    // The data folder is sampleserver/data of the source tree.
    return fs::path(kit::testing::SampleServerProcess::dataFolder()).parent_path().parent_path() /
           "scripts" / "tour.txt";
}

}  // namespace

TEST(TourEndToEndTest, TheTourSignsInAndEndsOnTheFunctionItOpened) {
    kit::testing::TempHome home;
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    ASSERT_TRUE(fs::exists(tourScript())) << tourScript();
    auto& registry = core::ScreenRegistry::shared();
    registry.clear();
    shell::registerClientScreens(registry);

    fs::path out = home.path() / "tour";
    std::vector<std::string> args = {"campuscard", "--headless",          "--server", server.host(),
                                     "--script",   tourScript().string(), "--out",    out.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    auto delegate = std::make_shared<shell::AppDelegate>();
    EXPECT_EQ(kit::runApplication(static_cast<int>(argv.size()), argv.data(), delegate), 0);

    EXPECT_TRUE(kit::UserDefaults::standard().contains("iPlanetDirectoryPro"));
    auto tabs =
        std::dynamic_pointer_cast<kit::TabBarController>(delegate->window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(nav);
    auto top = nav->topViewController();
    ASSERT_TRUE(top);
    EXPECT_EQ(std::dynamic_pointer_cast<shell::LoginView>(top), nullptr)
        << "the tour ended on the sign-in screen";
    EXPECT_TRUE(registry.isKindOf(*top, "BasicInfoView"));
    for (const char* shot : {"01-guide", "02-home", "03-sign-in", "04-signed-in"})
        EXPECT_TRUE(kit::Image::fromFile(out / (std::string(shot) + ".png"))) << shot;

    kit::Application::resetShared();
    registry.clear();
}
