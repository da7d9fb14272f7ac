// Screen: the size and scale of the device's screen, in points.
//
// 320 by 568 points at scale 2 (a 4-inch phone) with a 20-point status bar, unless a test or
// the shell sets otherwise. reset() brings the defaults back. Main thread only.
#pragma once

#include "kit/ui/Geometry.h"

namespace kit {

class Screen {
public:
    static Size size();
    static void setSize(Size size);
    static double scale();
    static void setScale(double scale);
    static double statusBarHeight();
    static void setStatusBarHeight(double height);

    static Rect bounds() { return {{0, 0}, size()}; }
    // The screen less the status bar: where a controller's view is first made.
    static Rect applicationFrame();

    static void reset();
};

}  // namespace kit
