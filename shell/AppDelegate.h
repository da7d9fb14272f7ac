// AppDelegate: the client's application delegate, the first object of the process.
//
// At launch it makes the window, clears what must not outlive a run (table `InfoTable`, the
// session token, `UserIdKey`, `AccessFunctionKey`, the badge) and shows the start-up screen
// `WelcomeView` inside a MyNavigationController. While the client is in the background, signed
// in during this run (`mbool`) and message push is on (`isMessage`), it polls
// "%@/Api/VelNotice/GetMyMsg" every 120 seconds with the highest message IDs already taken
// (user defaults `flag` for card messages, `MyNewsRead` for personal messages), stores each new
// message in `CardMessageTable` or `MyNewsTable` and announces it by a local notification 3
// seconds later. Opening such a notification shows the card-message screen `MyCardNewsView` or
// the personal-message screen `MyNewsView` as the window's root, with a home button that brings
// back the home root.
//
// The home root: a new `SingleUIView` inside a new MyNavigationController when the user default
// `FirstPage` is "0", else a new `MyTabBarController`; both are made by name through the
// ScreenRegistry. The application object owns the delegate; the delegate owns the window (and
// through it every screen shown), the message timer and the poll's request object. Main thread
// only.
#pragma once

#include <memory>
#include <string>

#include "core/AppDelegateBase.h"
#include "core/DataDict.h"
#include "core/HttpDataItem.h"
#include "core/HttpDownLoad.h"
#include "kit/base/Json.h"
#include "kit/base/Timer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Window.h"

namespace shell {

class AppDelegate : public core::AppDelegateBase, public core::HttpDownLoadDelegate {
public:
    static constexpr double kLaunchTimerInterval = 20;
    static constexpr double kPollInterval = 120;
    static constexpr double kNotificationDelay = 3;
    static constexpr int kPollTag = 39;
    static constexpr int kPollRequest = 1;

    // The delegate of the running application, or null.
    static std::shared_ptr<AppDelegate> shared();

    // The home root as a new screen (null when its class is not registered).
    static std::shared_ptr<kit::ViewController> makeHomeRoot();
    // Makes a new home root the root of `window` and the window key and visible; false (and the
    // window left as it is) when the home root's class is missing.
    static bool showHomeRoot(kit::Window& window);

    // Platform callbacks.
    bool didFinishLaunchingWithOptions(kit::Application& app, const kit::Json& options) override;
    void applicationDidBecomeActive(kit::Application& app) override;
    void applicationDidEnterBackground(kit::Application& app) override;
    void applicationWillTerminate(kit::Application& app) override;
    void didReceiveLocalNotification(kit::Application& app,
                                     const kit::LocalNotification& notification) override;

    const std::shared_ptr<kit::Window>& window() const { return window_; }
    // The message timer (null once stopped for good).
    const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
    core::DataDict& httpDict() { return httpDict_; }

    // Arms the launch timer: 20 seconds, firing at once while message push is on, paused
    // otherwise.
    void timerPull();
    // One poll: nothing unless signed in during this run.
    void getResults();

    // The poll's answer (tag 39); a failure changes nothing.
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    // Stores the new messages of one poll (card messages, or with obj12 "MyCardNews" personal
    // messages) in one transaction and, once they are stored, announces each. Returns whether
    // they were stored; when not, nothing is announced.
    bool cardMessageStorageDB(const core::ItemList& records);
    // Schedules the local notification of a new message of `type` ("CardNews",
    // "MyCardNews"), with `name` in its user info when set, and raises the badge by one.
    void propellingMovement(const std::string& message, const std::string& type,
                            const kit::OptJson& name);

    // The home button of the notification screens: a new home root as the window's root.
    void backAction();
    // The home button now shown over a notification screen (null when none is).
    const std::shared_ptr<kit::Button>& homeButton() const { return homeButton_; }

    // The record the poll makes of one element of `CardMsg` or `MyMsg`, stamped with the
    // Clock's present moment in local time.
    static std::shared_ptr<core::HttpDataItem> cardMessageRecord(const kit::Json& element);
    static std::shared_ptr<core::HttpDataItem> myMessageRecord(const kit::Json& element);
    // Compares the integer values of two ID texts: their leading decimal digits (after blanks
    // and an optional sign), 0 when there are none, of any length. Negative, zero or positive
    // as `a` is below, equal to or above `b`.
    static int compareIntegerValues(const std::string& a, const std::string& b);

private:
    // Takes the new elements of one list against the mark ("flag" or "MyNewsRead"); the mark
    // moves on only once they are stored.
    void takeMessages(const kit::Json& list, bool cardMessages);
    // A repeating timer of `interval` seconds that runs getResults while this delegate lives.
    std::shared_ptr<kit::Timer> makePollTimer(double interval);

    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::Timer> timer_;
    core::DataDict httpDict_;
    std::shared_ptr<kit::Button> homeButton_;
    kit::Application::TaskId backgroundTask_ = kit::Application::kInvalidTask;
};

}  // namespace shell
