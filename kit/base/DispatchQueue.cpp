/*
 * Runs queued work one piece at a time, in order, on a thread owned by the queue. async adds to
 * the list and wakes loop, and sync is built on async plus a promise it waits for.
 */
#include "kit/base/DispatchQueue.h"

#include <future>

namespace kit {

DispatchQueue& DispatchQueue::global(Priority priority) {
    // Leaked on purpose: background work may still run while static objects are destroyed.
    static DispatchQueue* queues[3] = {new DispatchQueue, new DispatchQueue, new DispatchQueue};
    return *queues[static_cast<int>(priority)];
}

// The thread is the last member declared, so the mutex, condition and list exist before loop uses
// them.
DispatchQueue::DispatchQueue() : thread_([this] { loop(); }) {}

DispatchQueue::~DispatchQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DispatchQueue::async(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_all();
}

void DispatchQueue::sync(const std::function<void()>& work) {
    // Waiting here from the queue's own thread would never end, so the work runs directly.
    if (std::this_thread::get_id() == thread_.get_id()) {
        work();
        return;
    }
    std::promise<void> done;
    async([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

void DispatchQueue::loop() {
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
            // Stopping takes effect only once the list is empty, so work queued before destruction
            // still runs.
            if (work_.empty())
                return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        // Called with the mutex released, so the work may itself call async on this queue.
        next();
    }
}

}  // namespace kit
