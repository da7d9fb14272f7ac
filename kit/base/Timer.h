// Timer: a repeating or one-shot timer on the main run loop.
//
// A scheduled timer is kept by the run loop until it is invalidated or, for a one-shot timer,
// until it fired. The timer owns its action; an action that must not keep its owner alive
// captures a weak pointer. invalidate() is harmless when repeated. The next firing can be moved
// to now (fires at the next turn of the loop) or to the far future (paused).
#pragma once

#include <functional>
#include <limits>
#include <memory>

namespace kit {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    // Makes a timer that first fires `interval` seconds from now and schedules it.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Action action);

    void invalidate();
    bool isValid() const { return valid_; }

    double interval() const { return interval_; }
    double fireDate() const { return fireDate_; }
    void setFireDate(double when) { fireDate_ = when; }
    void fireNow();                  // next firing at once
    void pauseUntilDistantFuture();  // no firing until the fire date is moved again
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

    // Called by the run loop when due. Returns true when the timer stays scheduled.
    bool fire();

private:
    Timer(double interval, bool repeats, Action action);
    double interval_;
    bool repeats_;
    Action action_;
    double fireDate_ = 0;
    bool valid_ = true;
};

}  // namespace kit
