/*
 * Keeps three state flags and a list of actions with event masks. A flag setter calls stateChanged
 * only on a real change, after storing the flag, so an override that reads state() sees the new
 * value. A tap on an enabled control sends its events through sendActionsForControlEvents.
 */
#include "kit/ui/Control.h"
#include "kit/base/Lifetime.h"

#include <algorithm>

namespace kit {

void Control::setEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    stateChanged();
}

void Control::setSelected(bool on) {
    if (selected_ == on)
        return;
    selected_ = on;
    stateChanged();
}

void Control::setHighlighted(bool on) {
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    stateChanged();
}

unsigned Control::state() const {
    // The flags combine: highlighted and selected together give 1 | 4 = 5.
    unsigned s = Normal;
    if (highlighted_)
        s |= Highlighted;
    if (!enabled_)
        s |= Disabled;
    if (selected_)
        s |= Selected;
    return s;
}

void Control::setContentHorizontalAlignment(HorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(VerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

void Control::addAction(Action action, unsigned events) {
    if (action)
        bindings_.push_back({events, std::move(action)});
}

void Control::removeAllActions(unsigned events) {
    // One shared bit is enough to remove a whole binding, including its other events.
    std::erase_if(bindings_, [&](const Binding& b) { return (b.events & events) != 0; });
}

bool Control::hasActions(unsigned events) const {
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [&](const Binding& b) { return (b.events & events) != 0; });
}

void Control::sendActionsForControlEvents(unsigned events) {
    auto alive = keepAlive(*this);
    // Runs over a copy, so actions may add or remove bindings without upsetting the loop; one
    // removed meanwhile still runs in this round.
    auto bindings = bindings_;
    for (auto& b : bindings)
        if (b.events & events)
            b.action(*this);
}

bool Control::tapped(Point) {
    if (!enabled_)
        return false;
    sendActionsForControlEvents(TouchDown);
    sendActionsForControlEvents(TouchUpInside);
    return true;
}

}  // namespace kit
