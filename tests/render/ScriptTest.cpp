// The headless runner: the script language, a script driving a small application to its
// pictures, a failing command stopping the run, and the program's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DemoApp.h"
#include "PixelProbe.h"
#include "kit/base/Clock.h"
#include "kit/base/Settings.h"
#include "kit/render/RunApplication.h"
#include "kit/render/Script.h"
#include "kit/render/ScriptRunner.h"
#include "kit/testing/TempHome.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommand) {
    std::string error;
    auto commands = Script::parse(
        "# a tour\n"
        "tap 登 录\n"
        "tap #12\n"
        "tap @160.5, 300\n"
        "type \"  张三 \"\n"
        "\n"
        "return\n"
        "select 1 12\n"
        "pullup\n"
        "swipe left\n"
        "wait 2.5\n"
        "background\n"
        "foreground\n"
        "shot home-1\n",
        error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 12u);
    const auto& c = *commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].text, "登 录");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::TapTag);
    EXPECT_EQ(c[1].tag, 12);
    EXPECT_EQ(c[2].kind, Kind::TapPoint);
    EXPECT_DOUBLE_EQ(c[2].x, 160.5);
    EXPECT_DOUBLE_EQ(c[2].y, 300);
    EXPECT_EQ(c[3].text, "  张三 ");
    EXPECT_EQ(c[4].kind, Kind::Return);
    EXPECT_EQ(c[5].kind, Kind::Select);
    EXPECT_EQ(c[5].section, 1);
    EXPECT_EQ(c[5].row, 12);
    EXPECT_EQ(c[6].kind, Kind::PullUp);
    EXPECT_EQ(c[7].text, "left");
    EXPECT_DOUBLE_EQ(c[8].seconds, 2.5);
    EXPECT_EQ(c[9].kind, Kind::Background);
    EXPECT_EQ(c[10].kind, Kind::Foreground);
    EXPECT_EQ(c[11].kind, Kind::Shot);
    EXPECT_EQ(c[11].text, "home-1");
}

TEST(Script, RefusesWhatItCannotRun) {
    for (const char* line : {"jump", "tap", "type", "select 1", "select a b", "select 1 2 3",
                             "swipe up", "wait", "wait -1", "wait soon", "shot", "shot ../x",
                             "shot a/b", "shot .hidden", "return now", "tap @-5,10"}) {
        std::string error;
        EXPECT_FALSE(Script::parse(std::string("shot ok\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useManual(Clock::now());
        app = std::make_shared<demo::DemoDelegate>();
        Application::shared().launch(app);
        out = home.path() / "shots";
    }
    bool run(const std::string& text, ScriptRunner& runner) {
        std::string error;
        auto commands = Script::parse(text, error);
        EXPECT_TRUE(commands) << error;
        return commands && runner.run(*commands);
    }
    kit::testing::TempHome home;
    std::shared_ptr<demo::DemoDelegate> app;
    fs::path out;
};

TEST_F(RunnerFixture, ScriptDrivesTheClientAndWritesItsPictures) {
    ScriptRunner runner(out);
    ASSERT_TRUE(
        run("shot home\n"
            "tap @160,294\n"
            "tap 请输入姓名\n"
            "type 张三\n"
            "return\n"
            "select 0 2\n"
            "shot form\n"
            "wait 3.5\n"
            "pullup\n"
            "tap 提交\n"
            "shot alert\n"
            "tap 确定\n"
            "background\n"
            "foreground\n",
            runner))
        << runner.error();
    ASSERT_EQ(runner.shots().size(), 3u);
    std::vector<std::shared_ptr<Image>> pictures;
    for (const auto& file : runner.shots()) {
        auto picture = Image::fromFile(file);
        ASSERT_TRUE(picture) << file;
        EXPECT_EQ(picture->pixelWidth(), 640);
        EXPECT_EQ(picture->pixelHeight(), 1136);
        pictures.push_back(picture);
        probe::keep(*picture, "script-" + file.stem().string());
    }
    EXPECT_NE(pictures[0]->pixels(), pictures[1]->pixels());
    // The alert dims the screen: the form's white turns grey.
    EXPECT_TRUE(probe::near(probe::at(*pictures[1], 5, 300), 255, 255, 255));
    EXPECT_LT(probe::at(*pictures[2], 5, 300).r, 170);

    const demo::Counts& c = app->counts;
    EXPECT_EQ(c.taps, 1);
    EXPECT_EQ(c.typed, 2);
    EXPECT_EQ(c.returns, 1);
    EXPECT_EQ(c.fieldText, "张三");
    EXPECT_EQ(c.refreshes, 1);
    EXPECT_EQ(c.alertsAnswered, 1);
    EXPECT_EQ(c.backgrounds, 1);
    EXPECT_EQ(c.foregrounds, 1);
    EXPECT_FALSE(AlertView::isOneShown());
    // The toast of the selected row went after its three seconds of the clock.
    EXPECT_EQ(Toast::history(), std::vector<std::string>{"选中第 3 行"});
    EXPECT_TRUE(Toast::toastsOn(*Window::keyWindow()).empty());
}

TEST_F(RunnerFixture, FailingCommandStopsTheRunAndSaysWhatWasShown) {
    ScriptRunner runner(out);
    EXPECT_FALSE(run("swipe left\ntap 不存在的按钮\nshot after\n", runner));
    EXPECT_EQ(app->counts.swipes, 1);
    EXPECT_NE(runner.error().find("line 2"), std::string::npos) << runner.error();
    EXPECT_NE(runner.error().find("下一步"), std::string::npos) << runner.error();
    EXPECT_FALSE(fs::exists(out / "after.png"));

    ScriptRunner typing(out);
    EXPECT_FALSE(run("type 没有焦点\n", typing));
    EXPECT_NE(typing.error().find("focused"), std::string::npos) << typing.error();
}

int runProgram(std::vector<std::string> args, std::shared_ptr<ApplicationDelegate> delegate) {
    args.insert(args.begin(), "campuscard");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return runApplication(static_cast<int>(argv.size()), argv.data(), std::move(delegate));
}

TEST(RunApplication, RunsAScriptHeadlessWithTheServerGiven) {
    kit::testing::TempHome home;
    fs::path script = home.path() / "tour.txt";
    std::ofstream(script) << "tap #7\nshot form\n";
    auto app = std::make_shared<demo::DemoDelegate>();
    fs::path out = home.path() / "pictures";
    EXPECT_EQ(runProgram({"--headless", "--server", "10.1.2.3", "--script", script.string(),
                          "--out", out.string()},
                         app),
              0);
    EXPECT_EQ(Settings::shared().serverHost(), "10.1.2.3");
    EXPECT_EQ(app->counts.taps, 1);
    EXPECT_TRUE(Image::fromFile(out / "form.png"));
}

TEST(RunApplication, RefusesABadCommandLine) {
    kit::testing::TempHome home;
    fs::path broken = home.path() / "broken.txt";
    std::ofstream(broken) << "fly away\n";
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--script"},
                                               {"--headless"},
                                               {"--server", "evil.example/path", "--headless"},
                                               {"--script", (home.path() / "missing.txt").string()},
                                               {"--script", broken.string()}}) {
        auto app = std::make_shared<demo::DemoDelegate>();
        EXPECT_EQ(runProgram(args, app), 2) << args[0];
        EXPECT_FALSE(app->window) << "launched for " << args[0];
    }
}

}  // namespace
