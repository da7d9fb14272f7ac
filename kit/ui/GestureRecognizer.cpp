/*
 * Runs a recogniser's actions synchronously for one gesture, with state() reading Ended only while
 * they run.
 */
#include "kit/ui/GestureRecognizer.h"

#include "kit/base/Lifetime.h"
#include "kit/ui/View.h"

namespace kit {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::addAction(Action action) {
    if (action)
        actions_.push_back(std::move(action));
}

Point GestureRecognizer::locationInView(const View* view) const {
    if (!view_)
        return location_;
    return view_->convertPoint(location_, view);
}

bool GestureRecognizer::recognize(Point location) {
    if (!enabled_ || !view_)
        return false;
    auto alive = keepAlive(*this);
    auto viewAlive = keepAlive(*view_);
    location_ = location;
    state_ = State::Ended;
    // Iterating over a copy lets an action call addAction() without invalidating the loop; the new
    // action first runs on the next recognize().
    auto actions = actions_;
    for (auto& a : actions)
        a(*this);
    state_ = State::Possible;
    return true;
}

}  // namespace kit
