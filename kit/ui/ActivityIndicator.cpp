/*
 * Keeps the state of a spinner: its style, colour, size and whether it runs. Starting and stopping
 * only set a flag and the view's visibility; no timer or drawing is involved here.
 */
#include "kit/ui/ActivityIndicator.h"

namespace kit {

namespace {

double sideOf(ActivityIndicatorStyle s) {
    return s == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}

Color colorOf(ActivityIndicatorStyle s) {
    return s == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
}

}  // namespace

// Only the origin of `frame` is used. The view begins hidden because it begins stopped with
// hidesWhenStopped on.
ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style, const Rect& frame)
    : View(Rect(frame.origin, {sideOf(style), sideOf(style)})),
      style_(style),
      color_(colorOf(style)) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

// Replaces a colour set by setColor(). The centre is read before the resize and put back after it,
// so the spinner grows or shrinks around its middle.
void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    color_ = colorOf(style);
    Rect f = frame();
    Point c = center();
    setFrame({f.origin, {sideOf(style), sideOf(style)}});
    setCenter(c);
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    if (!animating_)
        setHidden(on);
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

std::string ActivityIndicator::describeSelf() const {
    return View::describeSelf() + (animating_ ? " animating" : " stopped");
}

}  // namespace kit
