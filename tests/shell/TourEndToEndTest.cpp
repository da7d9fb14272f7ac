// The headless tours of scripts/run (scripts/tour.txt, scripts/tour-single-page.txt) run by the
// client's own program loop against the real sample server, in their looks: it gets through the
// guide pages and the home to a function that needs a sign-in, signs in, and ends on that
// function's screen.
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

// The tour of the look: scripts/tour.txt, scripts/tour-single-page.txt for FirstPage "0".
fs::path tourScript(bool singlePage) {
    // The data folder is sampleserver/data of the source tree.
    return fs::path(kit::testing::SampleServerProcess::dataFolder()).parent_path().parent_path() /
           "scripts" / (singlePage ? "tour-single-page.txt" : "tour.txt");
}

}  // namespace

// The tours of both looks of the sample school: the tab bar, and the single page of `FirstPage`
// "0" (scripts/run --config FirstPage=0), each with its own script.
class TourEndToEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(TourEndToEndTest, TheTourSignsInAndEndsOnTheFunctionItOpened) {
    bool singlePage = GetParam();
    kit::testing::TempHome home;
    kit::testing::SampleServerProcess server(
        singlePage ? std::vector<std::string>{"--config", "FirstPage=0"}
                   : std::vector<std::string>{});
    ASSERT_TRUE(server.running()) << server.startError();
    fs::path script = tourScript(singlePage);
    ASSERT_TRUE(fs::exists(script)) << script;
    auto& registry = core::ScreenRegistry::shared();
    registry.clear();
    shell::registerClientScreens(registry);

    fs::path out = home.path() / "tour";
    std::vector<std::string> args = {"campuscard", "--headless",    "--server", server.host(),
                                     "--script",   script.string(), "--out",    out.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    auto delegate = std::make_shared<shell::AppDelegate>();
    EXPECT_EQ(kit::runApplication(static_cast<int>(argv.size()), argv.data(), delegate), 0);

    EXPECT_TRUE(kit::UserDefaults::standard().contains("iPlanetDirectoryPro"));
    auto root = delegate->window()->rootViewController();
    auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(root);
    EXPECT_EQ(tabs == nullptr, singlePage) << "the look of the home";
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(
        tabs ? tabs->selectedViewController() : root);
    ASSERT_TRUE(nav);
    if (singlePage) {
        EXPECT_TRUE(registry.isKindOf(*nav->viewControllers().front(), "SingleUIView"));
    }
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

INSTANTIATE_TEST_SUITE_P(BothLooks, TourEndToEndTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SinglePage" : "Tabs"; });
