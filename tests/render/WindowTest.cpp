// The client's window under a real X server (Xvfb): real clicks, typing and a drag sent by
// xdotool through the window system reach the screens. Skipped where Xvfb or xdotool is absent.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoApp.h"
#include "PixelProbe.h"
#include "kit/base/Clock.h"
#include "kit/render/NotificationBanner.h"
#include "kit/render/WindowHost.h"
#include "kit/testing/TempHome.h"

extern char** environ;

using namespace kit;

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        std::string dir =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// An X server of this test's own, on a display number it picks itself.
class XServer {
public:
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool start() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1200x24",
                      "-nolisten", "tcp", "-noreset"},
                     &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty())
            return false;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        return true;
    }

private:
    pid_t pid_ = -1;
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!server.start())
            GTEST_SKIP() << "Xvfb did not start";
        if (!host.open()) {
            if (host.error().find("without SDL2") != std::string::npos)
                GTEST_SKIP() << host.error();
            FAIL() << host.error();
        }
        app = std::make_shared<demo::DemoDelegate>();
        Application::shared().setExitHandler([this](int) { host.quit(); });
        Application::shared().launch(app);
        ASSERT_TRUE(host.runUntil([&] { return host.framesDrawn() > 0; }, 10));
        window = host.nativeWindowId();
        ASSERT_NE(window, 0u);
    }

    // Runs xdotool on the window while the host keeps drawing and taking events; true when
    // xdotool ended well and `done` came true.
    bool xdotool(std::vector<std::string> args, const std::function<bool()>& done) {
        args.insert(args.begin(), "xdotool");
        pid_t pid = spawn(args);
        if (pid < 0)
            return false;
        int status = -1;
        bool ended = false;
        host.runUntil(
            [&] {
                if (!ended && ::waitpid(pid, &status, WNOHANG) == pid)
                    ended = true;
                return ended && done();
            },
            15);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && done();
    }

    std::vector<std::string> at(double x, double y) {
        Point p = host.windowPointOf({x, y});
        return {"mousemove", "--window", std::to_string(window),
                std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y))};
    }

    // A press at `from`, moves in `steps` equal steps `pause` seconds apart to `to`, and the
    // lift there (screen points).
    std::vector<std::string> stroke(Point from, Point to, int steps, double pause) {
        auto args = at(from.x, from.y);
        args.insert(args.end(), {"mousedown", "1"});
        for (int i = 1; i <= steps; ++i) {
            auto step =
                at(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            args.insert(args.end(), {"sleep", std::to_string(pause)});
            args.insert(args.end(), step.begin(), step.end());
        }
        args.insert(args.end(), {"mouseup", "1"});
        return args;
    }

    std::shared_ptr<demo::PagesScreen> showPages() {
        auto nav =
            std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
        auto screen = std::make_shared<demo::PagesScreen>(app->counts);
        nav->pushViewController(screen, false);
        int frames = host.framesDrawn();
        host.runUntil([&] { return host.framesDrawn() > frames; }, 10);
        return screen;
    }

    std::shared_ptr<demo::FormScreen> form() {
        auto nav =
            std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
        return nav ? std::dynamic_pointer_cast<demo::FormScreen>(nav->topViewController())
                   : nullptr;
    }

    kit::testing::TempHome home;
    XServer server;
    WindowHost host;
    std::shared_ptr<demo::DemoDelegate> app;
    unsigned long window = 0;
};

TEST_F(WindowFixture, RealClicksTypingAndDragsReachTheScreens) {
    // The button "下一步" lies at (60, 200, 200, 60) in the first screen, below the bars.
    auto click = at(160, 64 + 230);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(click, [&] { return app->counts.taps == 1; }))
        << "the click did not tap the button";
    ASSERT_TRUE(form());

    // The field at (20, 10, 280, 40) of the form takes the focus, then typed keys.
    auto focus = at(160, 64 + 30);
    focus.insert(focus.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(focus, [&] { return form()->field->isEditing(); }));
    ASSERT_TRUE(xdotool({"windowfocus", std::to_string(window)}, [] { return true; }));
    ASSERT_TRUE(
        xdotool({"type", "--delay", "30", "abc"}, [&] { return form()->field->text() == "abc"; }))
        << "typed: \"" << form()->field->text() << "\"";
    // Chinese arrives as composed text from the input method, which Xvfb has none of (xdotool
    // fakes it by remapping spare keys, a race under load): hand the window the text-input
    // event an input method would produce, through SDL's own queue.
    SDL_Event composed{};
    composed.type = SDL_TEXTINPUT;
    composed.text.windowID =
        SDL_GetWindowID(SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus());
    std::snprintf(composed.text.text, sizeof composed.text.text, "%s", "张三");
    ASSERT_EQ(SDL_PushEvent(&composed), 1);
    ASSERT_TRUE(host.runUntil([&] { return form()->field->text() == "abc张三"; }, 10))
        << "typed: \"" << form()->field->text() << "\"";
    ASSERT_TRUE(xdotool({"key", "Return"}, [&] { return app->counts.returns == 1; }));
    EXPECT_EQ(app->counts.fieldText, "abc张三");

    // A drag upwards over the list scrolls it.
    auto drag = at(160, 500);
    drag.insert(drag.end(), {"mousedown", "1"});
    for (double y : {470.0, 420.0, 360.0, 300.0}) {
        auto step = at(160, y);
        drag.insert(drag.end(), step.begin(), step.end());
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    EXPECT_TRUE(xdotool(drag, [&] { return form()->table->contentOffset().y > 100; }))
        << "offset " << form()->table->contentOffset().y;
}

TEST_F(WindowFixture, ANotificationInTheBackgroundShowsABannerAndTheBadgeAndAClickOpensIt) {
    EXPECT_EQ(host.title(), "校园卡");
    ASSERT_TRUE(xdotool({"windowfocus", std::to_string(window)}, [] { return true; }));
    ASSERT_TRUE(xdotool({"key", "F2"}, [&] { return app->counts.backgrounds == 1; }));
    Application& application = Application::shared();
    LocalNotification n;
    n.fireDate = Clock::now() + 0.2;
    n.alertBody = "卡消息: 您的校园卡消费12.50元";
    n.userInfo = {{"type", "CardNews"}};
    application.scheduleLocalNotification(n);
    application.setApplicationIconBadgeNumber(2);
    ASSERT_TRUE(host.runUntil([&] { return !application.deliveredNotifications().empty(); }, 10));
    ASSERT_TRUE(host.runUntil([&] { return host.title().rfind("校园卡 (2)", 0) == 0; }, 10))
        << host.title();

    // The banner's dark ground over the top of the screen, in the picture the window shows.
    Rect box = NotificationBanner::frame(Screen::size());
    auto dark = [](const probe::Rgba& c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    int frames = host.framesDrawn();
    ASSERT_TRUE(host.runUntil([&] { return host.framesDrawn() > frames; }, 10));
    auto frame = host.lastFrame();
    ASSERT_TRUE(frame);
    probe::keep(*frame, "window-banner");
    EXPECT_GT(probe::count(*frame, box.insetBy(40, 10), dark), 2000);

    auto click = at(box.midX(), box.midY());
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(click, [&] { return app->counts.notificationsOpened == 1; }))
        << "the click did not open the notification";
    EXPECT_EQ(app->counts.notificationBody, "卡消息: 您的校园卡消费12.50元");
    EXPECT_EQ(application.applicationState(), Application::State::Active);
}

TEST_F(WindowFixture, CtrlVPastesTheClipboardIntoTheFieldAndF12SavesThePicture) {
    auto click = at(160, 64 + 230);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(click, [&] { return form() != nullptr; }));
    auto focus = at(160, 64 + 30);
    focus.insert(focus.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(focus, [&] { return form()->field->isEditing(); }));
    ASSERT_TRUE(xdotool({"windowfocus", std::to_string(window)}, [] { return true; }));
    ASSERT_EQ(SDL_SetClipboardText("王五 20150101"), 0) << SDL_GetError();
    ASSERT_TRUE(
        xdotool({"key", "ctrl+v"}, [&] { return form()->field->text() == "王五 20150101"; }))
        << "field: \"" << form()->field->text() << "\"";
    EXPECT_EQ(app->counts.typed, 11) << "each character went through the delegate";

    ASSERT_TRUE(xdotool({"key", "F12"}, [&] { return !host.lastScreenshot().empty(); }));
    EXPECT_EQ(host.lastScreenshot().parent_path(), home.path() / "Pictures");
    auto picture = Image::fromFile(host.lastScreenshot());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 1136);
}

TEST_F(WindowFixture, AQuickFlickTurnsThePageAndElsewhereStaysASwipe) {
    auto screen = showPages();
    auto& pages = *screen->pages;
    // Over the pages (64 points below the top: the bars), 250 points to the left in 0.2 s.
    Point right{290, 64 + 120}, left{40, 64 + 120};
    ASSERT_TRUE(
        xdotool(stroke(right, left, 5, 0.04), [&] { return pages.contentOffset().x == 320; }))
        << "offset " << pages.contentOffset().x;
    EXPECT_EQ(app->counts.leftSwipes, 0) << "the pages took the flick";
    // A short quick flick turns one page as well.
    ASSERT_TRUE(xdotool(stroke({250, 184}, {170, 184}, 2, 0.03),
                        [&] { return pages.contentOffset().x == 640; }))
        << "offset " << pages.contentOffset().x;
    // A flick to the right turns back one page.
    ASSERT_TRUE(
        xdotool(stroke(left, right, 5, 0.04), [&] { return pages.contentOffset().x == 320; }))
        << "offset " << pages.contentOffset().x;

    // Below the pages the same flick is the screen's swipe, and the pages stay.
    Point lowRight{290, 64 + 400}, lowLeft{40, 64 + 400};
    ASSERT_TRUE(
        xdotool(stroke(lowRight, lowLeft, 5, 0.04), [&] { return app->counts.leftSwipes == 1; }));
    ASSERT_TRUE(
        xdotool(stroke(lowLeft, lowRight, 5, 0.04), [&] { return app->counts.rightSwipes == 1; }));
    EXPECT_EQ(pages.contentOffset().x, 320);

    // A slow drag (held longer than a flick) of less than half a page comes back to its page.
    ASSERT_TRUE(xdotool(stroke(right, {190, 184}, 4, 0.25), [] { return true; }));
    host.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(pages.contentOffset().x, 320);
    EXPECT_EQ(app->counts.leftSwipes, 1);
}

}  // namespace
