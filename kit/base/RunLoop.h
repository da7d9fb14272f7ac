// RunLoop: the main thread's queue of tasks and its timers.
//
// All of the client's own logic runs on the main thread. Other threads (the dispatch queues,
// picture decoding) hand results back with post(), which is safe from any thread. Timers are
// kept by the loop while they are valid and fire on the main thread when the Clock passes their
// fire date. Tests drive the loop with runUntil(); the program drives it with run().
//
// The loop runs on the main thread (the thread that started the process). A Source does work
// of its own on that thread between tasks (the HTTP client drives its transfers so): the loop
// lets it do what is ready at each turn, and when nothing is ready it waits in the source,
// which watches its own events and the loop's wake descriptor together.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

class Timer;

class RunLoop {
public:
    // Work of its own that the loop's thread does between tasks. Both calls come on the main
    // thread only, between tasks; a task posted from them runs in a later turn.
    class Source {
    public:
        virtual ~Source() = default;
        // Does what is ready now without waiting; true when it posted a task.
        virtual bool perform() = 0;
        // Waits up to `seconds` for an event of its own, doing its work as events come, and
        // returns once it has posted a task, when `wakeFd` becomes readable (the loop was woken)
        // or when the time has passed. It leaves `wakeFd` as it finds it.
        virtual void wait(double seconds, int wakeFd) = 0;
        // True while it has work under way (transfers in flight) that moves on only in the
        // loop's turns: a host that waits for other events (the window's) waits only briefly.
        virtual bool busy() const { return false; }
    };

    static RunLoop& main();

    // True on the main thread, the thread that runs the loop.
    static bool isMainThread();

    // Queues `task` to run on the main thread after the current task. Any thread.
    void post(std::function<void()> task);
    // Ends the loop's wait, if it is waiting, without a task: the source has work handed to it
    // from another thread. Any thread.
    void wake();
    // The one source (or none). Any thread; it stays set for the whole process.
    void setSource(Source* source);
    // True when the source has work under way (Source::busy). Main thread.
    bool sourceBusy() const;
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
    RunLoop();
    bool fireDueTimers();
    double secondsToNextTimer() const;
    void waitForWork(double seconds);
    void signalLocked(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;  // main thread only
    bool quit_ = false;
    // The wait: an eventfd that post(), wake() and quit() write only while the loop waits (or
    // is about to), so that posting to a busy loop costs no system call.
    int wakeFd_ = -1;
    bool waiting_ = false;    // guarded by mutex_
    bool signalled_ = false;  // the eventfd holds a count to read; guarded by mutex_
    std::atomic<Source*> source_{nullptr};
};

}  // namespace kit
