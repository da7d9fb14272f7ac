// GestureRecognizer: a tap or a swipe recognised on a view, delivered to its actions.
//
// A recogniser is owned by the view it is added to and knows that view without owning it.
// Headless there are no raw touches: the kit (tap routing) and the Driver call recognize()
// when the gesture happens, which runs the actions in the order they were added. A disabled
// recogniser, or one on no view, recognises nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/Geometry.h"
#include "kit/ui/Target.h"

namespace kit {

class View;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    enum class State { Possible, Ended, Cancelled };

    explicit GestureRecognizer(Action action = nullptr);
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addAction(Action action);
    template <class T, class M>
    void addTarget(T* target, M method) {
        addAction(bindTarget<GestureRecognizer>(target, method));
    }

    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    State state() const { return state_; }
    // Where the gesture happened, in the recogniser's view (as given to recognize()).
    Point location() const { return location_; }
    Point locationInView(const View* view) const;

    // The gesture happened at `location` (view coordinates): runs the actions. Returns false
    // when the recogniser is disabled or on no view.
    bool recognize(Point location = {});

private:
    friend class View;
    void setView(View* view) { view_ = view; }
    View* view_ = nullptr;
    bool enabled_ = true;
    State state_ = State::Possible;
    Point location_;
    std::vector<Action> actions_;
};

}  // namespace kit
