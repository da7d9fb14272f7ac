#include "kit/base/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "kit/base/Clock.h"
#include "kit/base/Log.h"
#include "kit/base/Timer.h"

namespace kit {

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives for the whole process
    return *loop;
}

RunLoop::RunLoop() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ < 0)
        Log::debug("RunLoop", "no eventfd: the loop's waits end only by their time");
}

bool RunLoop::isMainThread() {
    thread_local const bool onMain = ::gettid() == ::getpid();
    return onMain;
}

void RunLoop::post(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    signalLocked(lock);
}

void RunLoop::wake() {
    std::unique_lock<std::mutex> lock(mutex_);
    signalLocked(lock);
}

void RunLoop::setSource(Source* source) {
    source_.store(source, std::memory_order_release);
}

// Writes the eventfd once per wait, and only while the loop waits. The main thread never needs
// it: when it posts (from a task or from its source, which returns once it has posted), the loop
// is not asleep and sees the task at its next turn. The write is made under the lock so that the
// waiter's read, also under the lock, always finds it.
void RunLoop::signalLocked(std::unique_lock<std::mutex>&) {
    if (!waiting_ || signalled_ || isMainThread() || wakeFd_ < 0)
        return;
    uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) == sizeof one)
        signalled_ = true;
}

void RunLoop::releaseLater(std::shared_ptr<const void> object) {
    if (object)
        post([object = std::move(object)] {});
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer) {
    timers_.push_back(std::move(timer));
}

// Leaves an empty slot behind, which is why the loops over timers_ test for null; fireDueTimers
// erases the empty slots after its pass.
void RunLoop::removeTimer(const Timer* timer) {
    // The timer may be removing itself from its action: it is released at the next turn.
    for (auto& t : timers_)
        if (t.get() == timer)
            releaseLater(std::move(t));
}

size_t RunLoop::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const auto& t) { return t && t->isValid(); });
}

bool RunLoop::fireDueTimers() {
    bool ran = false;
    double now = Clock::now();
    // Fire each due timer once per pass; timers added meanwhile wait for the next pass.
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : timers_)
        if (t && t->isValid() && t->fireDate() <= now)
            due.push_back(t);
    // Walks copied pointers, since an action may add or remove timers. A timer invalidated by an
    // earlier action of this pass is skipped.
    for (auto& t : due) {
        if (!t->isValid())
            continue;
        ran = true;
        if (!t->fire())
            removeTimer(t.get());
    }
    timers_.erase(std::remove(timers_.begin(), timers_.end(), nullptr), timers_.end());
    return ran;
}

// Infinity when there is no valid timer or all are paused, 0 when one is overdue.
double RunLoop::secondsToNextTimer() const {
    double next = Timer::kDistantFuture;
    for (auto& t : timers_)
        if (t && t->isValid())
            next = std::min(next, t->fireDate());
    if (std::isinf(next))
        return next;
    return std::max(0.0, next - Clock::now());
}

bool RunLoop::runOnce(double maxWaitSeconds) {
    bool ran = false;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
        ran = true;
    }
    batch.clear();
    if (fireDueTimers())
        ran = true;
    double wait = 0;
    if (!ran && maxWaitSeconds > 0) {
        wait = maxWaitSeconds;
        if (!Clock::isManual())
            wait = std::min(wait, secondsToNextTimer());
    }
    if (wait > 0) {
        waitForWork(wait);
        return false;
    }
    // A turn that does not wait lets the source do what is ready (a waiting one leaves it to the
    // source's wait). Its work comes after the tasks, so that what it hands over is delivered by
    // the next turn, never inside this one's tasks.
    if (Source* source = source_.load(std::memory_order_acquire))
        ran = source->perform() || ran;
    return ran;
}

bool RunLoop::sourceBusy() const {
    Source* source = source_.load(std::memory_order_acquire);
    return source && source->busy();
}

void RunLoop::waitForWork(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!tasks_.empty() || quit_)
            return;
        waiting_ = true;
    }
    if (Source* source = source_.load(std::memory_order_acquire)) {
        source->wait(seconds, wakeFd_);
    } else {
        pollfd fd{wakeFd_, POLLIN, 0};
        double ms = std::ceil(seconds * 1000);
        ::poll(&fd, 1, ms >= INT_MAX ? INT_MAX : static_cast<int>(ms));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = false;
    if (signalled_) {
        uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
        signalled_ = false;
    }
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        auto left =
            std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        // Slices of at most 0.05 seconds let done() be asked again even when its condition changes
        // without a post.
        runOnce(std::min(left, 0.05));
    }
    return done();
}

void RunLoop::drain() {
    // Tasks that keep posting tasks would never let a drain end: stop after a bound of turns.
    constexpr int kMaxTurns = 10000;
    for (int i = 0; i < kMaxTurns; ++i)
        if (!runOnce(0))
            return;
    Log::debug("RunLoop",
               "drain stopped after " + std::to_string(kMaxTurns) + " turns with work still ready");
}

void RunLoop::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Forgets a quit() made before run(); one made by a task ends the loop after the current
        // turn.
        quit_ = false;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quit_)
                break;
        }
        runOnce(0.5);
    }
}

void RunLoop::quit() {
    std::unique_lock<std::mutex> lock(mutex_);
    quit_ = true;
    signalLocked(lock);
}

void RunLoop::reset() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(tasks_);
        quit_ = false;
    }
    // Emptied first, so the removeTimer call inside each invalidate() does not touch the vector
    // being walked.
    auto timers = std::move(timers_);
    timers_.clear();
    for (auto& t : timers)
        if (t)
            t->invalidate();
    dropped.clear();
    // Tasks posted by the invalidations above only hold references: drop them outside the lock,
    // since a released object may post again from its destructor.
    std::deque<std::function<void()>> late;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        late.swap(tasks_);
    }
    late.clear();
}

}  // namespace kit
