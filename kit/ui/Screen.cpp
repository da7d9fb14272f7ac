/*
 * One shared record backs all the calls, and frames are worked out when asked for, so a change
 * shows on the next read.
 */
#include "kit/ui/Screen.h"

namespace kit {

namespace {
struct ScreenState {
    Size size{320, 568};
    double scale = 2;
    double statusBar = 20;
};
ScreenState& state() {
    static ScreenState s;
    return s;
}
}  // namespace

Size Screen::size() {
    return state().size;
}
void Screen::setSize(Size size) {
    state().size = size;
}
double Screen::scale() {
    return state().scale;
}
void Screen::setScale(double scale) {
    // Zero, negative and NaN scales become 1.
    state().scale = scale > 0 ? scale : 1;
}
double Screen::statusBarHeight() {
    return state().statusBar;
}
void Screen::setStatusBarHeight(double height) {
    state().statusBar = height;
}

Rect Screen::applicationFrame() {
    auto& s = state();
    // The defaults give (0, 20, 320, 548).
    return {0, s.statusBar, s.size.width, s.size.height - s.statusBar};
}

void Screen::reset() {
    state() = ScreenState();
}

}  // namespace kit
