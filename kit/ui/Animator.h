// Animator: the kit's animations, applied at once or played over their duration.
//
// An animation changes the model at once: what code reads of a view while it plays (its frame,
// bounds, alpha, a scroll view's offset) is already the end state, and touches land on the end
// state too. Applied at once (the default: headless runs, scripts and tests), that is all, and a
// completion runs on the main run loop after the current task. Played in time
// (setPlaysInTime(true): the window, or a test that asks for time), the animation also notes,
// for each view whose frame, bounds or alpha its changes moved, how far the model jumped; the
// renderer draws the view at its presentation (presentationOf), the model less what is left of
// that jump at the Clock's time, eased in and out over the duration, and the completion runs
// once the duration has passed on the Clock (a one-shot Timer). Animations of one view add up,
// so one that starts while another plays starts from where the view is drawn.
//
// Screen transitions (push, pop, modal presentation and dismissal) keep the view of the screen
// that leaves on screen for their duration as a departing view: drawn inside the view it left,
// just below a given sibling (or over them all), moved by a given offset over the duration, let
// go at the end. A transition's end callback (viewDidAppear and the like, a presentation's
// completion) runs when its animation ends; starting a transition while another plays ends the
// one that plays first (endTransitions). Things that are not views (an alert appearing) play a
// keyed progress from 0 to 1.
//
// The Animator holds views weakly while their animation plays; departing views are owned until
// their transition ends. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {

class Timer;
class View;

class Animator {
public:
    // How a view is drawn now.
    struct Presentation {
        Rect frame;
        Point boundsOrigin;
        double alpha = 1;
    };
    // A view that leaves its superview in a transition and is drawn there until it ends.
    struct Departure {
        std::shared_ptr<View> view;
        std::weak_ptr<View> superview;
        std::weak_ptr<View> below;  // drawn just before this subview; none: over them all
        Point moveBy;               // where it goes over the duration
    };
    // A departing view as drawn now.
    struct Departing {
        std::shared_ptr<View> view;
        const View* below = nullptr;
        Point offset;  // from its frame
    };

    static Animator& shared();

    bool playsInTime() const { return inTime_; }
    // Turning it off finishes whatever plays (completions and transition ends run at once).
    void setPlaysInTime(bool on);

    // What View::animate does.
    void animate(double duration, const std::function<void()>& changes,
                 std::function<void(bool finished)> completion);
    // A screen transition: `changes` as animate(), `departing` drawn on for the duration, `end`
    // when it is over (at once when played at once, or when `animated` is false). A transition
    // under way is ended first.
    void transition(bool animated, double duration, const std::function<void()>& changes,
                    std::vector<Departure> departing, std::function<void()> end);
    // Ends every transition under way now (their end callbacks run, oldest first).
    void endTransitions();

    // The departing views drawn inside `superview`, oldest first (none: an empty list, made
    // without allocating).
    std::vector<Departing> departingIn(const View& superview) const;

    // Starts a keyed progress of `duration` seconds (played in time only).
    void begin(const void* key, double duration);
    // The eased progress of `key`: 1 when none plays.
    double progress(const void* key) const;

    // Called by View before it changes a view's frame, bounds or alpha.
    static void willChange(View& view) {
        if (recording_)
            shared().note(view);
    }
    // The view as drawn now (its model when nothing moves it).
    Presentation presentationOf(const View& view) const;
    // Whether anything plays (a window draws again soon while it does); drops what ended.
    bool isAnimating();

    // Back to applying at once, dropping everything without running completions (tests).
    void reset();

private:
    struct Jump {
        Point origin;
        Size size;
        Point boundsOrigin;
        double alpha = 0;
        bool isZero() const;
    };
    struct Track {
        Jump jump;  // the model's jump, drawn less and less of over the duration
        double start = 0, duration = 0;
    };
    struct Tracks {
        std::weak_ptr<View> view;
        std::vector<Track> list;
    };
    struct Before {
        const View* view;
        std::weak_ptr<View> weak;
        Rect frame;
        Point boundsOrigin;
        double alpha;
    };
    struct DepartingEntry {
        Departure departure;
        uint64_t transition = 0;
        double start = 0, duration = 0;
    };
    struct Keyed {
        double start = 0, duration = 0;
    };

    Animator() = default;
    void note(View& view);
    void dropEnded(double now);
    void runEnd(uint64_t id);
    uint64_t schedule(double duration, std::function<void()> end);

    inline static bool recording_ = false;
    bool inTime_ = false;
    std::vector<Before> notes_;
    std::unordered_map<const View*, Tracks> tracks_;
    std::vector<DepartingEntry> departing_;
    std::unordered_map<const void*, Keyed> keyed_;
    // Completions and transition ends waiting for their time, by id (in the order they began).
    std::map<uint64_t, std::function<void()>> pendingEnds_;
    std::map<uint64_t, std::shared_ptr<Timer>> timers_;
    std::vector<uint64_t> transitions_;
    uint64_t nextEnd_ = 1;
};

}  // namespace kit
