/*
 * Runs queued tasks and due timers in turns. post() adds work under the mutex and wakes a waiting
 * loop; runOnce takes the queue as a batch, runs it, fires the timers, and sleeps only when
 * neither did anything. run, runUntil and drain repeat runOnce and differ in when they stop. The
 * timer list has no lock, so it belongs to the thread that runs the loop.
 */
#include "kit/base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "kit/base/Clock.h"
#include "kit/base/Log.h"
#include "kit/base/Timer.h"

namespace kit {

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives for the whole process
    return *loop;
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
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
        // Taking the whole queue lets tasks run without the lock, so they can post; what they post
        // lands in the emptied tasks_ and waits for the next turn.
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
        ran = true;
    }
    // Destroys the tasks and their captures before timers fire; here an object given to
    // releaseLater loses that hold.
    batch.clear();
    if (fireDueTimers())
        ran = true;
    if (ran || maxWaitSeconds <= 0)
        return ran;

    double wait = maxWaitSeconds;
    // On the real clock, a limit of 0.5 with a timer due in 0.2 seconds waits 0.2. A manual
    // clock's fire dates say nothing about real time, so they do not shorten the wait.
    if (!Clock::isManual())
        wait = std::min(wait, secondsToNextTimer());
    std::unique_lock<std::mutex> lock(mutex_);
    if (tasks_.empty() && wait > 0)
        wake_.wait_for(lock, std::chrono::duration<double>(wait),
                       [this] { return !tasks_.empty() || quit_; });
    // A task that ended the wait is left for the next call.
    return false;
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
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
