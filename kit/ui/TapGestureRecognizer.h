// TapGestureRecognizer: a tap (by default one tap of one finger) on its view. A tap that lands
// on the view or on a subview that is not a control is taken by the nearest such recogniser.
#pragma once

#include "kit/ui/GestureRecognizer.h"

namespace kit {

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }
    int numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(int n) { touches_ = n; }

private:
    int taps_ = 1;
    int touches_ = 1;
};

}  // namespace kit
