// The headless runner: the script language, a script driving a small application to its
// pictures, a failing command stopping the run, and the program's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DemoApp.h"
#include "PixelProbe.h"
#include "kit/base/Clock.h"
#include "kit/base/Settings.h"
#include "kit/net/HttpClient.h"
#include "kit/render/NotificationBanner.h"
#include "kit/render/RunApplication.h"
#include "kit/render/Script.h"
#include "kit/render/ScriptRunner.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/CalendarView.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

using Kind = ScriptCommand::Kind;

// The script has 18 lines, and the comment and the blank line yield no command, which leaves 16.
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
        "shot home-1\n"
        "scroll down\n"
        "scroll left 120.5\n"
        "notification 2\n"
        "swipe up\n",
        error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 16u);
    const auto& c = *commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    // A tap's text runs to the end of the line, so a title with a space in it needs no quotes.
    EXPECT_EQ(c[0].text, "登 录");
    // Lines are counted from 1 and include comments, so the number in an error matches what an
    // editor shows.
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::TapTag);
    EXPECT_EQ(c[1].tag, 12);
    EXPECT_EQ(c[2].kind, Kind::TapPoint);
    EXPECT_DOUBLE_EQ(c[2].x, 160.5);
    EXPECT_DOUBLE_EQ(c[2].y, 300);
    // Quotes keep the spaces at both ends of the text and are themselves dropped.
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
    EXPECT_EQ(c[12].kind, Kind::Scroll);
    EXPECT_EQ(c[12].text, "down");
    // Zero stands for a scroll without a stated distance. That is why a written distance of 0 is
    // refused below.
    EXPECT_EQ(c[12].distance, 0);
    EXPECT_EQ(c[13].text, "left");
    EXPECT_DOUBLE_EQ(c[13].distance, 120.5);
    EXPECT_EQ(c[14].kind, Kind::Notification);
    // The number of the notification is kept in the same field as the tag of a tapped view, so its
    // meaning depends on the kind.
    EXPECT_EQ(c[14].tag, 2);
    EXPECT_EQ(c[15].kind, Kind::Swipe);
    EXPECT_EQ(c[15].text, "up");
}

TEST(Script, NowMarksTheCommandItPrecedes) {
    std::string error;
    auto commands = Script::parse("now tap 历史查询\nnow   shot loading\ntap now\n", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 3u);
    const auto& c = *commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].text, "历史查询");
    EXPECT_TRUE(c[0].now);
    // The source keeps the line with its mark, while the text and the kind are those of the
    // command behind it.
    EXPECT_EQ(c[0].source, "now tap 历史查询");
    EXPECT_EQ(c[1].kind, Kind::Shot);
    EXPECT_EQ(c[1].text, "loading");
    EXPECT_TRUE(c[1].now);
    EXPECT_EQ(c[2].text, "now");  // a text that reads "now" is a text
    EXPECT_FALSE(c[2].now);
}

TEST(Script, RefusesWhatItCannotRun) {
    for (const char* line : {"jump",
                             "tap",
                             "type",
                             "select 1",
                             "select a b",
                             "select 1 2 3",
                             "swipe sideways",
                             "scroll",
                             "scroll down far",
                             "scroll up 0",
                             "scroll down 5 5",
                             "notification",
                             "notification 0",
                             "notification one",
                             "wait",
                             "wait -1",
                             "wait soon",
                             "shot",
                             "shot ../x",
                             "shot a/b",
                             "shot .hidden",
                             "return now",
                             "tap @-5,10",
                             "now",
                             "now now tap 登 录",
                             "now jump",
                             "now shot ../x"}) {
        std::string error;
        EXPECT_FALSE(Script::parse(std::string("shot ok\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

class RunnerFixture : public ::testing::Test {
protected:
    // The clock is set to manual before the launch, so the application starts on it and time moves
    // on when a script waits. The temporary home is a member and therefore exists before the
    // application starts.
    void SetUp() override {
        Clock::useManual(Clock::now());
        app = std::make_shared<demo::DemoDelegate>();
        Application::shared().launch(app);
        out = home.path() / "shots";
    }
    // A script that does not parse marks the test as failed and returns false without running.
    // EXPECT is used because an ASSERT cannot leave a function that returns a value. A command
    // that fails later leaves its reason in the runner, which is why the caller passes the runner
    // in.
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
    // The tapped point opens the form, where the remaining commands up to the alert take place.
    // Rows count from 0, so "select 0 2" picks the third one, as its toast says. The wait of 3.5
    // seconds outlasts the toast's three.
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
    // The pictures are listed in the order of their shot commands, so 0 is home, 1 is the form and
    // 2 is the alert.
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
    // White under the alert's dimming comes out near 153, so 170 leaves some room and still tells
    // it from an undimmed screen.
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
    // The history still has the toast after it has gone, so this looks at what is left on the
    // window.
    EXPECT_TRUE(Toast::toastsOn(*Window::keyWindow()).empty());
}

// An answer on its way when the script taps: a command marked `now` taps before it arrives, any
// other one after the runner waited for it.
TEST_F(RunnerFixture, NowTapsWhileAnAnswerIsStillOnItsWay) {
    kit::testing::FakeServer server;
    // The answer is held back for half a second, long enough for a tap marked `now` to come first.
    server.answer("/slow", kit::testing::FakeAnswer{200, "{}", "application/json", 0.5});
    for (bool now : {false, true}) {
        // Stays -1 if no answer arrives, which matches neither expectation. The callback writes to
        // this local by reference, so the request has to be finished before the loop's turn ends;
        // the check for zero pending requests covers that.
        int tapsAtAnswer = -1;
        HttpRequest request;
        request.url = server.baseUrl() + "/slow";
        HttpClient::shared().start(
            request, [&](const HttpResponse&) { tapsAtAnswer = app->counts.taps; },
            [](HttpError) {});
        ScriptRunner runner(out);
        ASSERT_TRUE(run(now ? "now tap 下一步\n" : "tap 下一步\n", runner)) << runner.error();
        // The callback notes how many taps had been counted when the answer came: one if the tap
        // went ahead, none if the runner waited for the answer first.
        EXPECT_EQ(tapsAtAnswer, now ? 1 : 0) << (now ? "now" : "waited");
        EXPECT_EQ(HttpClient::shared().pendingCount(), 0u) << "the run ends settled";
        auto nav =
            std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
        // Back to the first screen, where the button of the next turn is, and with the count at
        // zero so that both turns start alike.
        nav->popToRootViewControllerAnimated(false);
        app->counts.taps = 0;
    }
}

// The day numbers are painted by the calendar and are not labels of their own, so the runner needs
// the calendar's help to find a text such as "17". December has no 32, so that tap finds nothing.
TEST_F(RunnerFixture, TapFindsTheDayNumbersACalendarDrawsItself) {
    auto nav = std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
    auto calendar = std::make_shared<CalendarView>(Rect(0, 300, 320, 0));
    calendar->showMonth(2025, 12);
    nav->topViewController()->view()->addSubview(calendar);
    ScriptRunner runner(out);
    ASSERT_TRUE(run("tap 17\n", runner)) << runner.error();
    ASSERT_TRUE(calendar->selectedDate());
    EXPECT_EQ(calendar->selectedDate()->text(), "2025/12/17");
    ScriptRunner missing(out);
    EXPECT_FALSE(run("tap 32\n", missing));
    EXPECT_NE(missing.error().find("nothing shown reads \"32\""), std::string::npos)
        << missing.error();
}

TEST_F(RunnerFixture, FailingCommandStopsTheRunAndSaysWhatWasShown) {
    ScriptRunner runner(out);
    // The three commands show the whole rule: the swipe before the failure has taken effect, the
    // failure is reported with its line, and the shot after it is not taken.
    EXPECT_FALSE(run("swipe left\ntap 不存在的按钮\nshot after\n", runner));
    EXPECT_EQ(app->counts.swipes, 1);
    EXPECT_NE(runner.error().find("line 2"), std::string::npos) << runner.error();
    // The error lists the texts on the screen, among them the title of this button, so a script's
    // writer can see what could have been tapped.
    EXPECT_NE(runner.error().find("下一步"), std::string::npos) << runner.error();
    EXPECT_FALSE(fs::exists(out / "after.png"));

    ScriptRunner typing(out);
    // Typing goes to the field that has the focus, and on the first screen no field has it.
    EXPECT_FALSE(run("type 没有焦点\n", typing));
    EXPECT_NE(typing.error().find("focused"), std::string::npos) << typing.error();
}

TEST_F(RunnerFixture, ANotificationInTheBackgroundIsListedShownAsABannerAndOpened) {
    LocalNotification n;
    // Due three seconds from now on the manual clock. The script goes to the background first and
    // then waits four, so the notification comes due while the client is away.
    n.fireDate = Clock::now() + 3;
    n.alertBody = "卡消息: 您的校园卡消费12.50元";
    n.userInfo = {{"type", "CardNews"}};
    Application::shared().scheduleLocalNotification(n);
    // The runner writes deliveries to this stream. They are numbered from 1, and that number is
    // what the script's notification command takes.
    std::ostringstream log;
    ScriptRunner runner(out, &log);
    ASSERT_TRUE(
        run("shot before\nbackground\nwait 4\nshot banner\nnotification 1\nshot opened\n", runner))
        << runner.error();
    EXPECT_NE(log.str().find("notification 1 delivered: 卡消息: 您的校园卡消费12.50元"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(runner.deliveredCount(), 1);
    EXPECT_EQ(app->counts.notificationsOpened, 1);
    EXPECT_EQ(app->counts.notificationBody, "卡消息: 您的校园卡消费12.50元");
    // Nothing in the script asks for the foreground: opening the notification is what makes the
    // client active again.
    EXPECT_EQ(Application::shared().applicationState(), Application::State::Active);

    // The banner lies over the top of the screen while the client is in the background, and
    // is gone once the notification was opened.
    auto banner = Image::fromFile(out / "banner.png");
    auto opened = Image::fromFile(out / "opened.png");
    ASSERT_TRUE(banner && opened);
    probe::keep(*banner, "script-banner");
    Rect box = NotificationBanner::frame({320, 568});
    auto dark = [](const probe::Rgba& c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    // The inset keeps the count away from the banner's edges and corners, where it blends with the
    // screen behind it.
    EXPECT_GT(probe::count(*banner, box.insetBy(40, 10), dark), 2000);
    auto before = Image::fromFile(out / "before.png");
    ASSERT_TRUE(before);
    int changed = 0, changedAfter = 0;
    // Compares the banner's area pixel by pixel with the picture taken before. With the banner up,
    // more than 10000 pixels must differ; after opening, none may, so even a faint remainder of it
    // would be noticed.
    probe::each(*before, box, [&](int x, int y, const probe::Rgba& c) {
        changed += banner->pixelAt(x, y) != before->pixelAt(x, y);
        changedAfter += opened->pixelAt(x, y) != before->pixelAt(x, y);
        (void)c;
    });
    EXPECT_GT(changed, 10000);
    EXPECT_EQ(changedAfter, 0);

    // Deliveries are counted by each runner for itself. The earlier one belongs to the first
    // runner, so this one has nothing to open although the application has already shown a
    // notification.
    ScriptRunner again(out);
    EXPECT_FALSE(run("background\nnotification 1\n", again));
    EXPECT_NE(again.error().find("0 notification(s)"), std::string::npos) << again.error();
}

TEST_F(RunnerFixture, ScrollMovesTheListUnderTheMiddleOfTheScreen) {
    ScriptRunner runner(out);
    ASSERT_TRUE(run("tap 下一步\nscroll down 100\n", runner)) << runner.error();
    // The casts rely on the tap having put the form on top of the navigation stack. The table is
    // kept here so that the second script can be checked on the same one.
    auto table =
        std::dynamic_pointer_cast<demo::FormScreen>(
            std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController())
                ->topViewController())
            ->table;
    EXPECT_EQ(table->contentOffset().y, 100);
    // Without a distance the scroll would go further than the 100 points there are above, and the
    // list stops at 0 instead of moving past its top.
    ScriptRunner up(out);
    ASSERT_TRUE(run("scroll up\n", up)) << up.error();
    EXPECT_EQ(table->contentOffset().y, 0) << "comes to rest at the top";
}

TEST_F(RunnerFixture, ATapOnTheClearButtonEmptiesTheField) {
    // The form's field lies at (20, 74, 280, 40) in the window; its clear button shows while it
    // is edited, 7 points inside its right edge.
    ScriptRunner runner(out);
    // The field ends at x 300 and its middle is at y 94, so (283, 94) falls on the clear button.
    // The second text is typed without tapping the field again, so clearing has to keep the focus.
    // Had the tap missed, the field would read both names in a row.
    ASSERT_TRUE(
        run("tap @160,294\n"
            "tap 请输入姓名\n"
            "type 张三\n"
            "tap @283,94\n"
            "type 李四\n"
            "return\n",
            runner))
        << runner.error();
    EXPECT_EQ(app->counts.fieldText, "李四");
}

TEST_F(RunnerFixture, AScriptErrorShowsASecureFieldAsDots) {
    // The first runner just opens the form. The field is then changed directly, and a second
    // runner fails on purpose to get an error that lists the texts shown.
    ScriptRunner opening(out);
    ASSERT_TRUE(run("tap @160,294\n", opening)) << opening.error();
    auto nav =
        std::dynamic_pointer_cast<NavigationController>(Window::keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto form = std::dynamic_pointer_cast<demo::FormScreen>(nav->topViewController());
    ASSERT_TRUE(form && form->field);
    form->field->setSecureTextEntry(true);
    form->field->setText("123456");
    ScriptRunner runner(out);
    EXPECT_FALSE(run("tap 不存在的按钮\n", runner));
    EXPECT_EQ(runner.error().find("123456"), std::string::npos) << runner.error();
    // One bullet for each of the six characters: the field is still listed, but not what it holds.
    EXPECT_NE(runner.error().find("\u2022\u2022\u2022\u2022\u2022\u2022"), std::string::npos)
        << runner.error();
}

// The program name goes in first, because inserting later would move the strings and leave the
// pointers in argv dangling. The pointers refer to this function's own copy of the arguments,
// which lives until the run returns.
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
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the program reads it.
    std::ofstream(script) << "tap #7\nshot form\n";
    auto app = std::make_shared<demo::DemoDelegate>();
    fs::path out = home.path() / "pictures";
    EXPECT_EQ(runProgram({"--headless", "--server", "10.1.2.3", "--script", script.string(),
                          "--out", out.string()},
                         app),
              0);
    // The host from the command line ends up in the shared settings, where the rest of the
    // application can read it.
    EXPECT_EQ(Settings::shared().serverHost(), "10.1.2.3");
    EXPECT_EQ(app->counts.taps, 1);
    EXPECT_TRUE(Image::fromFile(out / "form.png"));
}

TEST(RunApplication, RefusesABadCommandLine) {
    kit::testing::TempHome home;
    fs::path broken = home.path() / "broken.txt";
    std::ofstream(broken) << "fly away\n";
    // The cases are an unknown option, an option without its value, headless without a script, a
    // server with a path in it, a script that is not there and one that does not parse.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--script"},
                                               {"--headless"},
                                               {"--server", "evil.example/path", "--headless"},
                                               {"--script", (home.path() / "missing.txt").string()},
                                               {"--script", broken.string()}}) {
        // A new delegate for each case, so that a window on it can only come from this command
        // line. Status 2 and no window together mean that the arguments and the script are checked
        // before the application launches.
        auto app = std::make_shared<demo::DemoDelegate>();
        EXPECT_EQ(runProgram(args, app), 2) << args[0];
        EXPECT_FALSE(app->window) << "launched for " << args[0];
    }
}

}  // namespace
