#include "kit/base/Timer.h"

#include "kit/base/Clock.h"
#include "kit/base/Lifetime.h"
#include "kit/base/RunLoop.h"

namespace kit {

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(interval), repeats_(repeats), action_(std::move(action)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Action action) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(action)));
    timer->fireDate_ = Clock::now() + interval;
    RunLoop::main().addTimer(timer);
    return timer;
}

void Timer::invalidate() {
    if (!valid_)
        return;
    valid_ = false;
    // The action may own the last reference to whoever owns the timer; release it later.
    auto action = std::move(action_);
    action_ = nullptr;
    RunLoop::main().removeTimer(this);
}

void Timer::fireNow() {
    fireDate_ = Clock::now();
}

void Timer::pauseUntilDistantFuture() {
    fireDate_ = kDistantFuture;
}

bool Timer::fire() {
    if (!valid_)
        return false;
    auto alive = keepAlive(*this);
    if (repeats_) {
        // Step past now, so a clock that jumped fires the timer once, not once per interval.
        double now = Clock::now();
        fireDate_ += interval_ > 0 ? interval_ : 0.0001;
        if (fireDate_ <= now)
            fireDate_ = now + interval_;
    } else {
        valid_ = false;
    }
    if (action_) {
        Action action = action_;  // the action may invalidate the timer
        action(*this);
    }
    if (!repeats_)
        action_ = nullptr;
    return valid_;
}

}  // namespace kit
