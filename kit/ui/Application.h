// Application: the one application object: its delegate, its life cycle, the icon badge, local
// notifications, background time, opening addresses in the browser, and the end of the process.
//
// The program's entry calls run() with its delegate; tests drive the same steps with launch(),
// enterBackground(), enterForeground() and openNotification(). The application owns its
// delegate. Local notifications fire by the Clock through the main run loop: while the
// application is active the delegate is told at once; otherwise the notification waits in
// deliveredNotifications() until the user opens it, which brings the application to the
// foreground (willEnterForeground, didReceiveLocalNotification, didBecomeActive). Background
// tasks get kBackgroundTime seconds after entering the background, after which their expiry
// handlers run (nothing else happens: headless the process is never suspended). Entering the
// background and terminating write the user defaults to the disk (UserDefaults::flush).
//
// resetShared() puts back every piece of shared state of the UI kit (application, key window,
// shown alerts, toast history, the image loader's memory, screen, device);
// kit::testing::TempHome calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/Json.h"
#include "kit/ui/LocalNotification.h"

namespace kit {

class Application;
class Timer;
class Window;

class ApplicationDelegate : public std::enable_shared_from_this<ApplicationDelegate> {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application&, const Json& options) {
        (void)options;
        return true;
    }
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
};

class Application {
public:
    enum class State { Active, Inactive, Background };
    using TaskId = uint64_t;
    static constexpr TaskId kInvalidTask = 0;
    static constexpr double kBackgroundTime = 600;

    static Application& shared();
    static void resetShared();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    State applicationState() const { return state_; }

    // Launch: sets the delegate, tells it didFinishLaunchingWithOptions, then becomes active.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate,
                const Json& options = Json::object());
    void enterBackground();  // willResignActive, then didEnterBackground
    void enterForeground();  // willEnterForeground, then didBecomeActive
    // The program's loop: launch, then the main run loop until terminate() or quit.
    int run(std::shared_ptr<ApplicationDelegate> delegate);

    Window* keyWindow() const;
    const std::vector<Window*>& windows() const;

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }

    // Returns the identifier given to the notification.
    uint64_t scheduleLocalNotification(LocalNotification notification);
    void cancelLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    const std::vector<LocalNotification>& deliveredNotifications() const { return delivered_; }
    // The user opens a delivered notification; false when there is none with that identifier.
    bool openNotification(uint64_t identifier);
    // Observers hear of every notification that fires while the application is not active (it
    // is then in deliveredNotifications()): the window's banner, the desktop's notification
    // service, the script runner's output.
    using DeliveryObserver = std::function<void(const LocalNotification&)>;
    uint64_t addDeliveryObserver(DeliveryObserver observer);
    void removeDeliveryObserver(uint64_t id);

    TaskId beginBackgroundTask(std::function<void()> expiryHandler);
    void endBackgroundTask(TaskId task);
    size_t backgroundTaskCount() const { return tasks_.size(); }
    // Seconds left before the background tasks expire (infinite while active).
    double backgroundTimeRemaining() const;

    // Opens an http or https address in the browser (kit::openInBrowser).
    bool openURL(const std::string& url);

    // Ends the process: the delegate's applicationWillTerminate, then the exit handler (by
    // default std::exit with the code).
    void terminate(int code = 0);
    void setExitHandler(std::function<void(int code)> handler) {
        exitHandler_ = std::move(handler);
    }

private:
    // Ends the background time and tells the delegate the app comes to the foreground.
    void leaveBackground();
    Application() = default;
    void fire(uint64_t identifier);
    void deliver(const LocalNotification& n);
    void expireTasks();

    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
    int badge_ = 0;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::pair<LocalNotification, std::shared_ptr<Timer>>> scheduled_;
    std::vector<LocalNotification> delivered_;
    std::map<uint64_t, DeliveryObserver> deliveryObservers_;
    uint64_t nextObserver_ = 1;
    std::map<TaskId, std::function<void()>> tasks_;
    std::shared_ptr<Timer> expiry_;
    double backgroundSince_ = 0;
    std::function<void(int)> exitHandler_;
};

}  // namespace kit
