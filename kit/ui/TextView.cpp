/*
 * Reduces typing and deleting to one path over a UTF-8 string: replaceCharacters() checks
 * editable_, asks the delegate, builds the new text and reports the change, while setText()
 * neither asks nor reports. Both re-measure the text so that the scrolled area follows it. The
 * responder hooks update editing_ before they call the delegate.
 */
#include "kit/ui/TextView.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/ui/Window.h"

namespace kit {

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
}

void TextView::setText(const std::string& text) {
    text_ = text;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::updateContentSize() {
    // Text is inset 8 points on every side.
    Size s = font_.sizeOfText(text_, std::max(0.0, bounds().width() - 16));
    // At width 100 the text is measured in 84 points; if it comes out 30 high, the content is 46
    // high.
    setContentSize({bounds().width(), s.height + 16});
}

bool TextView::replaceCharacters(TextRange range, const std::string& replacement) {
    if (!editable_)
        return false;
    auto alive = keepAlive(*this);
    auto d = delegate();
    if (d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    // Built after the delegate has answered, so an edit it made to text_ meanwhile is kept.
    std::string next = replaceInText(text_, range, replacement);
    if (next == text_)
        return false;
    text_ = std::move(next);
    updateContentSize();
    setNeedsDisplay();
    if (d)
        d->textViewDidChange(*this);
    return true;
}

bool TextView::insertText(const std::string& text) {
    return replaceCharacters({textLength(text_), 0}, text);
}

bool TextView::deleteBackward() {
    size_t n = textLength(text_);
    if (n == 0)
        return false;
    // Counted in code points, so a multi-byte character goes whole; "abc" gives {2, 1}.
    return replaceCharacters({n - 1, 1}, "");
}

bool TextView::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(*this);
}

bool TextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}

void TextView::firstResponderBegan() {
    editing_ = true;
    if (auto d = delegate())
        d->textViewDidBeginEditing(*this);
}

void TextView::firstResponderEnded() {
    editing_ = false;
    if (auto d = delegate())
        d->textViewDidEndEditing(*this);
}

bool TextView::tapped(Point) {
    if (!editable_)
        return false;
    becomeFirstResponder();
    return true;
}

std::string TextView::describeSelf() const {
    return View::describeSelf() + " text=\"" + text_ + "\"";
}

}  // namespace kit
