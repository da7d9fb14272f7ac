/*
 * Keeps one on/off flag, changed by a tap or by setOn(); the size passed to the constructor is
 * ignored, and a disabled switch reports taps as unhandled.
 */
#include "kit/ui/Switch.h"

namespace kit {

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, {51, 31})) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
}

bool Switch::tapped(Point) {
    if (!isEnabled())
        return false;
    on_ = !on_;
    sendActionsForControlEvents(ValueChanged);
    return true;
}

std::string Switch::describeSelf() const {
    return View::describeSelf() + (on_ ? " on" : " off");
}

}  // namespace kit
