// DispatchQueue: background work off the main thread.
//
// Each queue is a serial worker thread. async() queues work and returns at once; sync() runs the
// work on the queue and waits for it. Results go back to the main thread with RunLoop::post.
//
// While the main thread waits in sync(), the task may use the main thread's objects (a
// screen, its dictionary, its request objects): nothing else touches them meanwhile. Such a
// task must never wait for the main thread itself (no RunLoop work, no sync back to it), or
// both wait for ever; what it has to report goes through RunLoop::post.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kit {

class DispatchQueue {
public:
    enum class Priority { Low, Default, High };

    // The shared background queue of a priority.
    static DispatchQueue& global(Priority priority = Priority::Default);

    DispatchQueue();
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void async(std::function<void()> work);
    void sync(const std::function<void()>& work);

private:
    void loop();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace kit
