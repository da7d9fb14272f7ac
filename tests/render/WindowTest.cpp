// The client's window under a real X server (Xvfb): real clicks, typing, drags and flicks sent by
// xdotool through the window system reach the screens; animations play over their time; the
// window resizes with the screen letterboxed. Skipped where Xvfb or xdotool is absent.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoApp.h"
#include "PixelProbe.h"
#include "XSession.h"
#include "kit/base/Clock.h"
#include "kit/render/NotificationBanner.h"
#include "kit/render/WindowHost.h"
#include "kit/testing/ProgramRun.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Keyboard.h"

using namespace kit;

namespace {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xsession::haveTools())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!xsession::XServer::shared().start())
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
        return xsession::xdotool(host, std::move(args), done);
    }
    std::vector<std::string> at(double x, double y) { return xsession::at(host, {x, y}); }
    std::vector<std::string> stroke(Point from, Point to, int steps, double pause) {
        return xsession::stroke(host, from, to, steps, pause);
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

    // The picture of the next frame the host draws after the clock moved on by `seconds`.
    std::shared_ptr<Image> frameAfter(double seconds) {
        Clock::advance(seconds);
        int frames = host.framesDrawn();
        host.runUntil([&] { return host.framesDrawn() > frames; }, 10);
        return host.lastFrame();
    }

    std::shared_ptr<demo::FormScreen> form() {
        auto nav =
            std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
        return nav ? std::dynamic_pointer_cast<demo::FormScreen>(nav->topViewController())
                   : nullptr;
    }

    kit::testing::TempHome home;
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
    // The window system's title properties carry the same title, in UTF-8.
    if (xsession::onPath("xprop")) {
        auto props = kit::testing::runProgram(
            {.program = "/usr/bin/env",
             .arguments = {"xprop", "-id", std::to_string(window), "_NET_WM_NAME", "WM_NAME",
                           "_NET_WM_ICON_NAME", "WM_ICON_NAME"},
             .environment = {"LC_ALL=C.UTF-8"},
             .seconds = 30});
        EXPECT_EQ(props.exitCode, 0) << props.err;
        for (const char* name : {"_NET_WM_NAME", "WM_NAME", "_NET_WM_ICON_NAME", "WM_ICON_NAME"})
            EXPECT_NE(
                ("\n" + props.out)
                    .find(std::string("\n") + name + "(UTF8_STRING) = \"" + host.title() + "\""),
                std::string::npos)
                << name << " in:\n"
                << props.out;
    }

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
    int lifts = 0;
    pages.addObserver([&](ScrollView&, ScrollView::Event e) {
        lifts += e == ScrollView::Event::DidEndDragging ? 1 : 0;
    });
    ASSERT_TRUE(xdotool(stroke(right, {190, 184}, 4, 0.25), [&] { return lifts == 1; }));
    // The settling back to the page plays in the window: wait for it to end.
    ASSERT_TRUE(host.runUntil([] { return !Animator::shared().isAnimating(); }, 10));
    EXPECT_EQ(pages.contentOffset().x, 320);
    EXPECT_EQ(app->counts.leftSwipes, 1);
}

TEST_F(WindowFixture, TheFlickThatLeavesTheLastPageEndsWithItsScreen) {
    auto nav = app->window->rootViewController();
    auto screen = showPages();
    screen->leavesPastTheEnd = true;
    screen->pages->setContentOffset({640, 0});
    // The flick drags the last page past its end: the pages give way to a new first screen
    // while the finger is still down.
    Point right{290, 64 + 120}, left{40, 64 + 120};
    ASSERT_TRUE(xdotool(stroke(right, left, 5, 0.04),
                        [&] { return app->window->rootViewController() != nav; }));
    // The next touch, a click on the new screen's button, is the first it gets: the flick's
    // lift, which came before it, reached nothing.
    auto click = at(160, 64 + 230);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(click, [&] { return app->counts.taps == 1; }));
    EXPECT_EQ(app->counts.swipes, 0) << "the new screen took the old screen's flick as a swipe";
}

TEST_F(WindowFixture, TheKeyboardSlidesInAndItsKeysType) {
    auto click = at(160, 64 + 230);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(click, [&] { return form() != nullptr; }));
    ASSERT_TRUE(host.runUntil([] { return !Animator::shared().isAnimating(); }, 10));
    // The keyboard comes in over its time with the focus (the clock held between frames).
    Clock::useManual(Clock::now());
    ASSERT_TRUE(form()->field->becomeFirstResponder());
    auto keyboardGrey = [](const probe::Rgba& c) { return probe::near(c, 0xd1, 0xd5, 0xdb); };
    Rect top{0, 568 - Keyboard::kHeight, 320, 6};  // the keyboard's upper edge once shown
    std::vector<int> grey;
    for (double t : {0.0, Keyboard::kSlideSeconds / 2, Keyboard::kSlideSeconds / 2 + 0.05}) {
        auto frame = frameAfter(t);
        ASSERT_TRUE(frame);
        probe::keep(*frame, "window-keyboard-" + std::to_string(grey.size()));
        grey.push_back(probe::count(*frame, top, keyboardGrey) +
                       probe::count(*frame, {0, 568 - 10, 320, 10}, keyboardGrey));
    }
    Clock::useReal();
    EXPECT_LT(grey[0], 100) << "not in yet at the start";
    EXPECT_GT(grey[1], grey[0]);
    EXPECT_GT(grey[2], grey[1]) << "all in at the end";
    ASSERT_TRUE(host.runUntil([] { return !Animator::shared().isAnimating(); }, 10));

    // Clicks on its keys type into the field; its return key is the field's return.
    auto keys = Keyboard::shownOver(*app->window);
    ASSERT_TRUE(keys);
    std::vector<std::string> clicks;
    // The capital lies where its small letter does.
    for (const char* name : {"h", "shift", "i", "换行"}) {
        const Keyboard::Key* key = keys->keyNamed(name);
        ASSERT_TRUE(key) << name;
        Rect r = key->frame.offsetBy(0, keys->frame().y());
        auto step = at(r.midX(), r.midY());
        clicks.insert(clicks.end(), step.begin(), step.end());
        clicks.insert(clicks.end(), {"click", "1", "sleep", "0.05"});
    }
    ASSERT_TRUE(xdotool(clicks, [&] { return app->counts.returns == 1; }))
        << "field: \"" << form()->field->text() << "\"";
    EXPECT_EQ(app->counts.fieldText, "hI");
    EXPECT_FALSE(Keyboard::shownOver(*app->window)) << "the return gave up the focus";
}

TEST_F(WindowFixture, APushSlidesOverItsTimeAndItsCompletionRunsOnceAtTheEnd) {
    // The clock stands still between the frames taken, so one lies half way through.
    Clock::useManual(Clock::now());
    auto nav = std::dynamic_pointer_cast<NavigationController>(app->window->rootViewController());
    auto screen = std::make_shared<demo::PagesScreen>(app->counts);
    nav->pushViewController(screen, true);
    EXPECT_EQ(nav->topViewController(), screen);  // the stack is at its end state at once
    auto page = [](const probe::Rgba& c) { return probe::near(c, 0x26, 0x63, 0x87); };
    auto white = [](const probe::Rgba& c) { return probe::near(c, 255, 255, 255); };
    double slide = NavigationController::kSlideSeconds;
    auto start = frameAfter(0);
    ASSERT_TRUE(start);
    probe::keep(*start, "window-push-0");
    auto quarter = frameAfter(slide / 4);
    probe::keep(*quarter, "window-push-1");
    auto half = frameAfter(slide / 4);
    probe::keep(*half, "window-push-2");
    EXPECT_EQ(app->counts.pagesAppeared, 0);
    // Half way: the first screen, a little to the left, on the left; the new one on the right.
    EXPECT_TRUE(white(probe::at(*half, 20, 80))) << probe::at(*half, 20, 80).describe();
    EXPECT_TRUE(page(probe::at(*half, 300, 80))) << probe::at(*half, 300, 80).describe();
    EXPECT_GT(probe::count(*half, {0, 64, 320, 100}, white), 2000);
    EXPECT_GT(probe::count(*half, {0, 64, 320, 100}, page), 2000);
    auto end = frameAfter(slide / 2 + 0.05);
    probe::keep(*end, "window-push-3");
    ASSERT_TRUE(host.runUntil([&] { return app->counts.pagesAppeared == 1; }, 10));
    end = frameAfter(0.05);
    EXPECT_TRUE(page(probe::at(*end, 20, 80))) << probe::at(*end, 20, 80).describe();
    frameAfter(1);
    EXPECT_EQ(app->counts.pagesAppeared, 1);
    Clock::useReal();
}

TEST_F(WindowFixture, AnAlertComesInOverItsTime) {
    Clock::useManual(Clock::now());
    auto alert = std::make_shared<AlertView>("提示", "已提交：张三",
                                             std::weak_ptr<AlertViewDelegate>(), "确定");
    alert->show();
    // The screen's white darkens as the alert comes in.
    std::vector<int> shade;
    for (int i = 0; i <= 3; ++i) {
        auto frame = frameAfter(i == 0 ? 0 : AlertView::kAppearSeconds / 3 + 0.001);
        ASSERT_TRUE(frame);
        probe::keep(*frame, "window-alert-" + std::to_string(i));
        shade.push_back(probe::at(*frame, 10, 400).r);
    }
    EXPECT_GT(shade[0], 240);
    EXPECT_LT(shade[1], shade[0]);
    EXPECT_LT(shade[2], shade[1]);
    EXPECT_LT(shade[3], 160);
    EXPECT_TRUE(alert->isVisible());
    alert->dismissWithClickedButtonIndex(0, false);
    Clock::useReal();
}

TEST_F(WindowFixture, AResizedWindowLetterboxesTheScreenAndClicksLandOnItsPoints) {
    std::string id = std::to_string(window);
    ASSERT_TRUE(xdotool({"windowsize", id, "700", "500"},
                        [&] {
                            return host.windowSize() == Size{700, 500};
                        }))
        << host.windowSize().width << " x " << host.windowSize().height;
    // As high as the window, at the screen's aspect, in the middle.
    double width = 500 * 320.0 / 568;
    EXPECT_NEAR(host.windowPointOf({0, 0}).x, (700 - width) / 2, 0.5);
    EXPECT_NEAR(host.windowPointOf({0, 0}).y, 0, 0.5);
    EXPECT_NEAR(host.windowPointOf({320, 568}).x, (700 + width) / 2, 0.5);
    // A click on the bar left of the screen (where the window stretched to its whole width would
    // put the button) does nothing; one on the button taps it.
    auto clicks = std::vector<std::string>{"mousemove", "--window", id, "150", "260", "click", "1"};
    auto button = at(160, 64 + 230);
    clicks.insert(clicks.end(), button.begin(), button.end());
    clicks.insert(clicks.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(clicks, [&] { return form() != nullptr; }));
    EXPECT_EQ(app->counts.taps, 1);
    // And back to a narrow, tall window.
    ASSERT_TRUE(xdotool({"windowsize", id, "300", "700"}, [&] {
        return host.windowSize() == Size{300, 700};
    }));
    EXPECT_NEAR(host.windowPointOf({0, 0}).x, 0, 0.5);
    EXPECT_NEAR(host.windowPointOf({0, 0}).y, (700 - 300 * 568 / 320.0) / 2, 0.5);
}

}  // namespace
