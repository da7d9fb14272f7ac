/*
 * Plays view changes over time without delaying the changes themselves. animate() applies them at
 * once and records how far each noted view jumped; presentationOf() adds the part of the jump
 * still left, so a view seems to travel to where it already is. Transitions add departing views
 * and an end callback, and begin() times a bare key. Ends wait under an id until a timer or an
 * early finish runs them. When not playing in time, changes apply at once and nothing is tracked.
 */
#include "kit/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Timer.h"
#include "kit/ui/View.h"

namespace kit {

namespace {

// Slow at the start and at the end, as the phone's default curve.
double eased(double t) {
    // The clamp holds times outside the run at its ends. A quarter of the way gives 0.0625 * 2.5 =
    // 0.15625, half way gives 0.5.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double progressAt(double now, double start, double duration) {
    // A duration of zero counts as finished, which also avoids dividing by it.
    return duration > 0 ? eased((now - start) / duration) : 1;
}

}  // namespace

bool Animator::Jump::isZero() const {
    return origin == Point{} && size == Size{} && boundsOrigin == Point{} && alpha == 0;
}

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

void Animator::setPlaysInTime(bool on) {
    if (on == inTime_)
        return;
    if (!on) {
        // Whatever waits runs now, in the order it began; what that starts applies at once.
        inTime_ = false;
        tracks_.clear();
        departing_.clear();
        keyed_.clear();
        transitions_.clear();
        for (auto& [id, timer] : timers_)
            timer->invalidate();
        timers_.clear();
        while (!pendingEnds_.empty()) {
            auto end = std::move(pendingEnds_.begin()->second);
            // Taken out of the map before it runs, since an end may itself change the map.
            pendingEnds_.erase(pendingEnds_.begin());
            if (end)
                end();
        }
        return;
    }
    inTime_ = true;
}

// Must run before the view is changed. Only the first note in a block counts, so several changes
// to one view are measured from its state before them all.
void Animator::note(View& view) {
    for (const auto& b : notes_)
        if (b.view == &view)
            return;
    notes_.push_back(
        {&view, view.weak_from_this(), view.frame(), view.bounds().origin, view.alpha()});
}

void Animator::animate(double duration, const std::function<void()>& changes,
                       std::function<void(bool)> completion) {
    if (!inTime_ || duration <= 0) {
        if (changes)
            changes();
        // Posted, not called, so the completion does not run inside animate() even when there is
        // nothing to play.
        if (completion)
            RunLoop::main().post([completion = std::move(completion)] { completion(true); });
        return;
    }
    // The changes may start animations of their own: theirs are noted apart.
    std::vector<Before> outer = std::move(notes_);
    notes_.clear();
    bool wasRecording = recording_;
    recording_ = true;
    if (changes)
        changes();
    recording_ = wasRecording;
    // Takes this call's notes and gives the enclosing animate() its own back.
    std::vector<Before> noted = std::move(notes_);
    notes_ = std::move(outer);

    double now = Clock::now();
    for (const auto& b : noted) {
        auto view = b.weak.lock();
        if (!view)
            continue;
        Rect f = view->frame();
        // Old value minus new: a view moved from x = 20 to x = 120 gets -100, and half way through
        // it is shown at 120 - 100 * 0.5 = 70.
        Jump jump{{b.frame.x() - f.x(), b.frame.y() - f.y()},
                  {b.frame.width() - f.width(), b.frame.height() - f.height()},
                  {b.boundsOrigin.x - view->bounds().x(), b.boundsOrigin.y - view->bounds().y()},
                  b.alpha - view->alpha()};
        if (jump.isZero())
            continue;
        Tracks& tracks = tracks_[view.get()];
        if (tracks.view.lock() != view)
            tracks = {view, {}};  // an entry left by a view that has gone
        // Added beside tracks still running, not in their place. Their offsets sum, so a view
        // redirected in mid-flight goes on from where it is shown.
        tracks.list.push_back({jump, now, duration});
    }
    if (completion)
        schedule(duration, [completion = std::move(completion)] { completion(true); });
}

// The end is kept apart from its timer, so that runEnd() can also be called early with the id.
uint64_t Animator::schedule(double duration, std::function<void()> end) {
    uint64_t id = nextEnd_++;
    pendingEnds_[id] = std::move(end);
    timers_[id] = Timer::scheduled(duration, false, [this, id](Timer&) { runEnd(id); });
    return id;
}

// Runs an end at most once: a second call with the same id finds nothing. All records of the id
// are removed before the end is called, so the end can start new animations or transitions.
void Animator::runEnd(uint64_t id) {
    if (auto t = timers_.find(id); t != timers_.end()) {
        t->second->invalidate();
        timers_.erase(t);
    }
    std::erase(transitions_, id);
    std::erase_if(departing_, [id](const DepartingEntry& d) { return d.transition == id; });
    auto it = pendingEnds_.find(id);
    if (it == pendingEnds_.end())
        return;
    auto end = std::move(it->second);
    pendingEnds_.erase(it);
    if (end)
        end();
}

void Animator::transition(bool animated, double duration, const std::function<void()>& changes,
                          std::vector<Departure> departing, std::function<void()> end) {
    // A transition still playing is finished first, its end included, so the new changes start
    // from a settled state.
    endTransitions();
    if (!animated || !inTime_ || duration <= 0) {
        if (changes)
            changes();
        if (end)
            end();
        return;
    }
    animate(duration, changes, nullptr);
    // Scheduled even when `end` is empty, because runEnd() is also what removes the departing
    // views when the time is up.
    uint64_t id = schedule(duration, std::move(end));
    transitions_.push_back(id);
    double now = Clock::now();
    for (auto& d : departing)
        if (d.view)
            departing_.push_back({std::move(d), id, now, duration});
}

void Animator::endTransitions() {
    // An end may start another transition: take the list as it stands.
    std::vector<uint64_t> ids = transitions_;
    // If an end starts a transition, that call finishes the remaining ids itself; this loop then
    // passes over them without effect.
    for (uint64_t id : ids)
        runEnd(id);
}

std::vector<Animator::Departing> Animator::departingIn(const View& superview) const {
    std::vector<Departing> out;
    if (departing_.empty())
        return out;
    double now = Clock::now();
    for (const auto& d : departing_) {
        if (d.departure.superview.lock().get() != &superview)
            continue;
        double p = progressAt(now, d.start, d.duration);
        // The shift grows with progress: a moveBy of -320 stands at -160 half way.
        Point by = d.departure.moveBy;
        out.push_back({d.departure.view, d.departure.below.lock().get(), {by.x * p, by.y * p}});
    }
    return out;
}

void Animator::begin(const void* key, double duration) {
    if (!inTime_ || duration <= 0)
        return;
    // Beginning again with the same key restarts its time.
    keyed_[key] = {Clock::now(), duration};
}

double Animator::progress(const void* key) const {
    auto it = keyed_.find(key);
    if (it == keyed_.end())
        return 1;
    return progressAt(Clock::now(), it->second.start, it->second.duration);
}

Animator::Presentation Animator::presentationOf(const View& view) const {
    // Starts from the view's real, final values; each running track pulls them back towards the
    // old ones.
    Presentation p{view.frame(), view.bounds().origin, view.alpha()};
    if (tracks_.empty())
        return p;
    auto it = tracks_.find(&view);
    if (it == tracks_.end() || it->second.view.expired())
        return p;
    double now = Clock::now();
    for (const Track& t : it->second.list) {
        double left = 1 - progressAt(now, t.start, t.duration);
        // Ended tracks add nothing, so the result does not depend on when dropEnded() last ran.
        if (left <= 0)
            continue;
        const Jump& j = t.jump;
        p.frame = {p.frame.x() + j.origin.x * left, p.frame.y() + j.origin.y * left,
                   p.frame.width() + j.size.width * left, p.frame.height() + j.size.height * left};
        p.boundsOrigin = {p.boundsOrigin.x + j.boundsOrigin.x * left,
                          p.boundsOrigin.y + j.boundsOrigin.y * left};
        p.alpha += j.alpha * left;
    }
    // Overlapping fades add up and can leave the range 0 to 1.
    p.alpha = std::clamp(p.alpha, 0.0, 1.0);
    return p;
}

void Animator::dropEnded(double now) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        auto& list = it->second.list;
        std::erase_if(list, [now](const Track& t) { return now >= t.start + t.duration; });
        if (list.empty() || it->second.view.expired())
            it = tracks_.erase(it);
        else
            ++it;
    }
    std::erase_if(keyed_,
                  [now](const auto& k) { return now >= k.second.start + k.second.duration; });
}

// Clears out ended tracks and keys before answering, hence not const. Departing views are left to
// runEnd().
bool Animator::isAnimating() {
    dropEnded(Clock::now());
    return !tracks_.empty() || !departing_.empty() || !keyed_.empty();
}

void Animator::reset() {
    inTime_ = false;
    for (auto& [id, timer] : timers_)
        timer->invalidate();
    timers_.clear();
    // Waiting ends are dropped without being run, unlike in setPlaysInTime(false).
    pendingEnds_.clear();
    transitions_.clear();
    tracks_.clear();
    departing_.clear();
    keyed_.clear();
    notes_.clear();
}

}  // namespace kit
