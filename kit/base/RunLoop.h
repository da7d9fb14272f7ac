// RunLoop: the main thread's queue of tasks and its timers.
//
// All of the client's own logic runs on the main thread. Other threads (the HTTP worker, the
// dispatch queues) hand results back with post(), which is safe from any thread. Timers are
// kept by the loop while they are valid and fire on the main thread when the Clock passes their
// fire date. Tests drive the loop with runUntil(); the program drives it with run().
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

class Timer;

class RunLoop {
public:
    static RunLoop& main();

    // Queues `task` to run on the main thread after the current task. Any thread.
    void post(std::function<void()> task);
    // Drops this hold on `object` at the next turn of the loop (or at a reset): for an object
    // whose own call is still running when its last owner lets go. Any thread.
    void releaseLater(std::shared_ptr<const void> object);

    // Runs the tasks queued so far and the timers that are due. If nothing was ready, waits up
    // to `maxWaitSeconds` of real time for a task or (real clock only) the next timer.
    // Returns true when anything ran.
    bool runOnce(double maxWaitSeconds = 0.0);

    // Runs the loop until `done()` holds or `timeoutSeconds` of real time have passed.
    // Returns done().
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // Runs whatever is ready now, without waiting, until nothing more is ready; after 10000 turns
    // it stops and says so in the debug log (tasks that keep posting tasks).
    void drain();

    // The program's loop: runs until quit().
    void run();
    void quit();

    // Drops every queued task and timer (tests, between cases).
    void reset();

    // Timers (used by kit::Timer).
    void addTimer(std::shared_ptr<Timer> timer);
    void removeTimer(const Timer* timer);
    size_t timerCount() const;

private:
    RunLoop() = default;
    bool fireDueTimers();
    double secondsToNextTimer() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;  // main thread only
    bool quit_ = false;
};

}  // namespace kit
