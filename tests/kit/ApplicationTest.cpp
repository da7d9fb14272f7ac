// The application object: launch and background order, local notifications fired by the clock,
// the badge, background time, opening addresses, the end of the process, and the reset between
// tests.
#include <gtest/gtest.h>

#include "kit/base/Browser.h"
#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// The delegate writes down its callbacks in the order they come, and the tests compare that log
// with the order expected. Time is a manual clock: it moves when a test advances it, after which
// the main run loop is drained so that due work runs. The application is one shared object, so the
// fixture launches it with a new delegate for each test and the last test checks what a reset
// restores. Reading the log through the fixture also empties it, so each comparison covers what
// happened since the previous one.
class Delegate : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    std::vector<LocalNotification> received;
    std::shared_ptr<Window> window;
    bool didFinishLaunchingWithOptions(Application&, const Json&) override {
        calls.push_back("launch");
        window = std::make_shared<Window>(Screen::bounds());
        window->makeKeyAndVisible();
        return true;
    }
    void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
    void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
    void applicationWillTerminate(Application&) override { calls.push_back("terminate"); }
    void didReceiveLocalNotification(Application& app, const LocalNotification& n) override {
        // The state is logged as it is during the call, which separates a notification that
        // arrives in an active app from one opened out of the background.
        calls.push_back(app.applicationState() == Application::State::Active ? "notified (active)"
                                                                             : "notified");
        received.push_back(n);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    // The clock is switched to manual before the launch, so nothing is scheduled against real
    // time.
    void SetUp() override {
        Clock::useManual(1'000'000);
        app.launch(delegate);
    }
    // Moving the clock runs nothing by itself; draining the main run loop afterwards carries out
    // what has become due.
    void advance(double seconds) {
        Clock::advance(seconds);
        RunLoop::main().drain();
    }
    // Hands over the log and leaves an empty one behind. A bare calls() therefore throws away
    // earlier entries before the step under test.
    std::vector<std::string> calls() { return std::exchange(delegate->calls, {}); }
    // `in` is in seconds from the current manual time, so the clock must be set before a note is
    // made.
    LocalNotification note(double in, const std::string& body) {
        LocalNotification n;
        n.fireDate = Clock::now() + in;
        n.alertBody = body;
        n.alertAction = "打开";
        n.soundName = LocalNotification::kDefaultSoundName;
        n.userInfo = {{"type", "CardNews"}};
        return n;
    }
    // Declared first so that the temporary home exists before the shared application is touched
    // and is removed after the other members are gone.
    kit::testing::TempHome home;
    Application& app = Application::shared();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

}  // namespace

TEST_F(ApplicationTest, LaunchAndBackgroundCallTheDelegateInOrder) {
    EXPECT_EQ(calls(), (std::vector<std::string>{"launch", "active"}));
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    EXPECT_EQ(app.keyWindow(), delegate->window.get());
    app.enterBackground();
    // A second call while already in the background must not repeat the callbacks.
    app.enterBackground();
    EXPECT_EQ(calls(), (std::vector<std::string>{"resign", "background"}));
    app.enterForeground();
    EXPECT_EQ(calls(), (std::vector<std::string>{"foreground", "active"}));
}

TEST_F(ApplicationTest, NotificationsFireByTheClockAndWaitWhileInTheBackground) {
    app.scheduleLocalNotification(note(3, "卡消息: 你好"));
    EXPECT_EQ(app.scheduledLocalNotifications().size(), 1u);
    // The note is due at 3 seconds: nothing may arrive after 2.9, and the last 0.1 brings it.
    advance(2.9);
    EXPECT_TRUE(delegate->received.empty());
    calls();
    advance(0.1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"notified (active)"}));
    EXPECT_EQ(delegate->received[0].alertBody, "卡消息: 你好");
    EXPECT_EQ(delegate->received[0].userInfo["type"], "CardNews");
    EXPECT_TRUE(app.scheduledLocalNotifications().empty());

    // In the background the notification waits until the user opens it.
    app.enterBackground();
    app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() + 2);
    uint64_t first = app.scheduleLocalNotification(note(3, "one"));
    uint64_t second = app.scheduleLocalNotification(note(3, "two"));
    calls();
    advance(3);
    EXPECT_TRUE(calls().empty());
    // Both notes came due without a callback and moved to the delivered list, where they wait to
    // be opened.
    ASSERT_EQ(app.deliveredNotifications().size(), 2u);
    EXPECT_TRUE(app.openNotification(second));
    // The note is handed over between entering the foreground and becoming active, so it is logged
    // without "(active)".
    EXPECT_EQ(calls(), (std::vector<std::string>{"foreground", "notified", "active"}));
    EXPECT_EQ(delegate->received.back().alertBody, "two");
    // The badge is the app's own to manage: opening a notification leaves the 2 set above.
    EXPECT_EQ(app.applicationIconBadgeNumber(), 2);
    // A cancelled notification is gone from both lists.
    app.cancelLocalNotification(app.deliveredNotifications()[0]);
    EXPECT_FALSE(app.openNotification(first));
    uint64_t later = app.scheduleLocalNotification(note(10, "later"));
    // An otherwise empty notification with the identifier is enough to cancel, so callers need not
    // keep the original.
    LocalNotification byId;
    byId.identifier = later;
    app.cancelLocalNotification(byId);
    advance(20);
    // The two received are the first note and "two". Neither "one" nor "later" arrives, although
    // the clock has gone 10 seconds past the time of "later".
    EXPECT_EQ(delegate->received.size(), 2u);
}

// Of the two tasks one is ended in time, so the counter can reach 1 and no more.
TEST_F(ApplicationTest, BackgroundTasksExpireAfterTheBackgroundTime) {
    int expired = 0;
    auto task = app.beginBackgroundTask([&] { ++expired; });
    app.beginBackgroundTask([&] { ++expired; });
    app.endBackgroundTask(task);
    app.enterBackground();
    advance(Application::kBackgroundTime - 1);
    EXPECT_DOUBLE_EQ(app.backgroundTimeRemaining(), 1);
    EXPECT_EQ(expired, 0);
    advance(1);
    EXPECT_EQ(expired, 1);
    // The expired task is removed as well, so its handler cannot run a second time.
    EXPECT_EQ(app.backgroundTaskCount(), 0u);
    // Back in the foreground before the time is up, nothing expires.
    app.enterForeground();
    app.beginBackgroundTask([&] { ++expired; });
    app.enterBackground();
    advance(10);
    app.enterForeground();
    // The full background time passes in the foreground. The count stays at 1, so returning has
    // stopped the countdown of the open task.
    advance(Application::kBackgroundTime);
    EXPECT_EQ(expired, 1);
}

TEST_F(ApplicationTest, OpeningAddressesAndEndingTheProcessGoThroughTheirHooks) {
    std::vector<std::string> opened;
    // The recorder holds a reference to a local vector, so it is taken out again before the test
    // ends.
    setBrowserRecorder([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(app.openURL("https://example.edu/store"));
    // The scheme is refused: the call returns false and the recorder never sees the address.
    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    setBrowserRecorder(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.edu/store"}));

    // The handler takes the place of ending the process, which would stop the test run. Starting
    // from -1 shows that the 0 really came through it.
    int code = -1;
    app.setExitHandler([&](int c) { code = c; });
    calls();
    app.terminate(0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"terminate"}));
}

TEST_F(ApplicationTest, TheResetPutsTheSharedStateBack) {
    std::weak_ptr<Delegate> watch = delegate;
    // The fixture gives up its own reference, so the application's is the one left and the weak
    // pointer can show whether the reset releases it. From here on calls() must not be used.
    delegate.reset();
    app.setApplicationIconBadgeNumber(5);
    app.scheduleLocalNotification(note(1, "x"));
    auto alert = std::make_shared<AlertView>("t", "m", std::weak_ptr<AlertViewDelegate>(), "OK");
    alert->show();
    // Every value checked below is first moved away from its default; otherwise the checks would
    // pass without a reset.
    Screen::setScale(3);
    Application::resetShared();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app.scheduledLocalNotifications().empty());
    EXPECT_FALSE(AlertView::isOneShown());
    EXPECT_EQ(Screen::scale(), 2);
    EXPECT_EQ(Screen::size(), (Size{320, 568}));
}
