/*
 * Moves one shared application object between Inactive, Active and Background, telling the
 * delegate at each step. Timers call back through shared(): one per scheduled notification, which
 * moves from scheduled_ to delivered_ if it fires while the application is not active, and one for
 * the background period. Delegate calls go through a local shared_ptr, so a delegate that replaces
 * itself during a callback stays alive until it returns. Containers are updated before outside
 * code runs, because that code may call back in here.
 */
#include "kit/ui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "kit/base/Browser.h"
#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Timer.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/PreparedFrame.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextMetric.h"
#include "kit/ui/Toast.h"
#include "kit/ui/Window.h"

namespace kit {

Application& Application::shared() {
    static Application* app = new Application();  // lives for the whole process
    return *app;
}

void Application::resetShared() {
    AlertView::resetShown();
    Toast::resetShared();
    Application& app = shared();
    for (auto& [id, entry] : app.scheduled_)
        if (entry.second)
            entry.second->invalidate();
    if (app.expiry_)
        app.expiry_->invalidate();
    // The delegate is moved out and released only after the fields are cleared, so destructors
    // that reach shared() find the reset state instead of half-cleared containers.
    auto delegate = std::move(app.delegate_);
    auto handler = std::move(app.exitHandler_);
    app.delegate_.reset();
    app.state_ = State::Inactive;
    app.badge_ = 0;
    app.nextId_ = 1;
    app.scheduled_.clear();
    app.delivered_.clear();
    app.deliveryObservers_.clear();
    app.tasks_.clear();
    app.expiry_.reset();
    app.backgroundSince_ = 0;
    app.exitHandler_ = nullptr;
    delegate.reset();  // may own the windows and screens
    Window::resetKeyWindow();
    ImageLoader::resetShared();
    Screen::reset();
    Device::reset();
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Json& options) {
    // libcurl's set-up, the fonts and the first frame's pixels get ready while the launch goes on
    // and the start-up waits for the server.
    HttpClient::prepareInBackground();
    TextMetric::prepareInBackground();
    PreparedFrame::prepareInBackground();
    delegate_ = std::move(delegate);
    state_ = State::Inactive;
    bool ok = true;
    if (auto d = delegate_)
        ok = d->didFinishLaunchingWithOptions(*this, options);
    // A false result from the delegate is only passed back to the caller; the application becomes
    // active either way.
    state_ = State::Active;
    if (auto d = delegate_)
        d->applicationDidBecomeActive(*this);
    return ok;
}

void Application::enterBackground() {
    if (state_ == State::Background)
        return;
    if (auto d = delegate_)
        d->applicationWillResignActive(*this);
    // applicationWillResignActive has just run with the earlier state still readable. The state
    // and start time are set before applicationDidEnterBackground, so backgroundTimeRemaining()
    // already counts down inside that callback.
    state_ = State::Background;
    backgroundSince_ = Clock::now();
    if (expiry_)
        expiry_->invalidate();
    expiry_ = Timer::scheduled(kBackgroundTime, false, [](Timer&) { shared().expireTasks(); });
    if (auto d = delegate_)
        d->applicationDidEnterBackground(*this);
    // A client in the background may be ended at any time: its defaults go to the disk now.
    UserDefaults::standard().flush();
}

// Stops the countdown but keeps tasks_, so a task still open gets a full new period at the next
// enterBackground(). From Inactive the delegate hears nothing here.
void Application::leaveBackground() {
    if (expiry_) {
        expiry_->invalidate();
        expiry_.reset();
    }
    if (state_ == State::Background) {
        state_ = State::Inactive;
        if (auto d = delegate_)
            d->applicationWillEnterForeground(*this);
    }
}

void Application::enterForeground() {
    if (state_ == State::Active)
        return;
    leaveBackground();
    state_ = State::Active;
    if (auto d = delegate_)
        d->applicationDidBecomeActive(*this);
}

int Application::run(std::shared_ptr<ApplicationDelegate> delegate) {
    int code = 0;
    // A handler set beforehand is kept, and run() then returns 0 because nothing writes code. With
    // the one made here, terminate(3) stores 3 and quits the loop, and run() returns 3.
    if (!exitHandler_)
        exitHandler_ = [&code](int c) {
            code = c;
            RunLoop::main().quit();
        };
    launch(std::move(delegate));
    RunLoop::main().run();
    return code;
}

Window* Application::keyWindow() const {
    return Window::keyWindow();
}

const std::vector<Window*>& Application::windows() const {
    return Window::allWindows();
}

uint64_t Application::scheduleLocalNotification(LocalNotification n) {
    n.identifier = nextId_++;
    uint64_t id = n.identifier;
    // A fire date already past waits 0 seconds: a date of 100 at time 130 gives max(0, -30) = 0.
    double wait = std::max(0.0, n.fireDate - Clock::now());
    // The timer holds just the id, so fire() looks the entry up and does nothing if it was
    // cancelled.
    auto timer = Timer::scheduled(wait, false, [id](Timer&) { shared().fire(id); });
    scheduled_[id] = {n, timer};
    return id;
}

void Application::fire(uint64_t id) {
    auto it = scheduled_.find(id);
    if (it == scheduled_.end())
        return;
    // Copied before the erase destroys the entry; the delegate or an observer may then schedule or
    // cancel freely.
    LocalNotification n = it->second.first;
    scheduled_.erase(it);
    deliver(n);
}

void Application::deliver(const LocalNotification& n) {
    if (state_ == State::Active) {
        if (auto d = delegate_)
            d->didReceiveLocalNotification(*this, n);
        return;
    }
    // Zero means the notification leaves the badge as it is, not that it clears it.
    if (n.applicationIconBadgeNumber != 0)
        badge_ = n.applicationIconBadgeNumber;
    delivered_.push_back(n);
    // An observer may remove itself or others: call a copy.
    auto observers = deliveryObservers_;
    // The lookup skips an observer removed earlier in this same pass; one added during the pass
    // first hears the next notification.
    for (auto& [id, observer] : observers)
        if (deliveryObservers_.count(id))
            observer(n);
}

uint64_t Application::addDeliveryObserver(DeliveryObserver observer) {
    uint64_t id = nextObserver_++;
    deliveryObservers_[id] = std::move(observer);
    return id;
}

void Application::removeDeliveryObserver(uint64_t id) {
    deliveryObservers_.erase(id);
}

void Application::cancelLocalNotification(const LocalNotification& n) {
    if (auto it = scheduled_.find(n.identifier); it != scheduled_.end()) {
        if (it->second.second)
            it->second.second->invalidate();
        scheduled_.erase(it);
    }
    // An identifier is in scheduled_ before firing and perhaps in delivered_ after, so both are
    // searched; the other fields of n play no part.
    std::erase_if(delivered_, [&](const auto& d) { return d.identifier == n.identifier; });
}

void Application::cancelAllLocalNotifications() {
    for (auto& [id, entry] : scheduled_)
        if (entry.second)
            entry.second->invalidate();
    scheduled_.clear();
    delivered_.clear();
}

std::vector<LocalNotification> Application::scheduledLocalNotifications() const {
    std::vector<LocalNotification> out;
    for (const auto& [id, entry] : scheduled_)
        out.push_back(entry.first);
    return out;
}

bool Application::openNotification(uint64_t identifier) {
    auto it = std::find_if(delivered_.begin(), delivered_.end(),
                           [&](const auto& d) { return d.identifier == identifier; });
    if (it == delivered_.end())
        return false;
    LocalNotification n = *it;
    delivered_.erase(it);
    leaveBackground();
    // The delegate sees Inactive while it handles the opened notification, even if the application
    // was Active before.
    state_ = State::Inactive;
    if (auto d = delegate_)
        d->didReceiveLocalNotification(*this, n);
    state_ = State::Active;
    if (auto d = delegate_)
        d->applicationDidBecomeActive(*this);
    return true;
}

Application::TaskId Application::beginBackgroundTask(std::function<void()> expiryHandler) {
    // Ids come from the counter notifications also use; it starts at 1, so the first id already
    // differs from kInvalidTask.
    TaskId id = nextId_++;
    tasks_[id] = std::move(expiryHandler);
    return id;
}

void Application::endBackgroundTask(TaskId task) {
    tasks_.erase(task);
}

double Application::backgroundTimeRemaining() const {
    if (state_ != State::Background)
        return std::numeric_limits<double>::infinity();
    // Counted from entering the background, not from a task's start: entered at 1000, at 1250
    // there are 1000 + 600 - 1250 = 350 seconds left.
    return std::max(0.0, backgroundSince_ + kBackgroundTime - Clock::now());
}

void Application::expireTasks() {
    expiry_.reset();
    // Handlers run from a moved-out map, so one that calls endBackgroundTask() or begins a new
    // task does not disturb the loop.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    for (auto& [id, handler] : tasks)
        if (handler)
            handler();
}

bool Application::openURL(const std::string& url) {
    return openInBrowser(url);
}

void Application::terminate(int code) {
    if (auto d = delegate_)
        d->applicationWillTerminate(*this);
    // Flushed after the delegate's callback, so defaults it writes there are saved too.
    UserDefaults::standard().flush();
    if (exitHandler_) {
        // Called through a copy, so the handler may replace exitHandler_ while it runs. If it
        // returns, terminate() returns to its caller as well.
        auto handler = exitHandler_;
        handler(code);
        return;
    }
    std::exit(code);
}

}  // namespace kit
