// SwipeGestureRecognizer: a swipe on its view in one of the directions it accepts (a bit mask;
// by default to the right). Delivered by the Driver's swipe().
#pragma once

#include "kit/ui/GestureRecognizer.h"

namespace kit {

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction : unsigned { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };

    using GestureRecognizer::GestureRecognizer;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    bool accepts(Direction d) const { return (direction_ & d) != 0; }

private:
    unsigned direction_ = Right;
};

}  // namespace kit
