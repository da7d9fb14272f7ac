/*
 * Runs a one-line text field: its text edits, its editing state, and the placing of its side views
 * and clear button. The user edits that insert or delete go through replaceCharacters(), while
 * clearing and return ask the delegate their own questions; an accepted change ends in an
 * EditingChanged action. The first-responder callbacks flip editing_, which the view modes read to
 * decide what shows, so whatever alters editing_, a mode, a side view or the border runs
 * layoutSubviews() again.
 */
#include "kit/ui/TextField.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/ui/ClearButton.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

bool modeShows(TextFieldViewMode mode, bool editing) {
    switch (mode) {
        case TextFieldViewMode::Never:
            return false;
        case TextFieldViewMode::WhileEditing:
            return editing;
        case TextFieldViewMode::UnlessEditing:
            return !editing;
        case TextFieldViewMode::Always:
            return true;
    }
    return false;
}

}  // namespace

// Reads the right view's frame, so layoutSubviews() must have placed that view first. In a field
// 200 wide and 30 high the button spans x 174 to 193 from y 5.5; with a right view starting at x
// 166 it ends at 162 instead.
Rect clearButtonRect(const TextField& field) {
    Rect b = field.bounds();
    double right = b.maxX() - 7;
    if (field.isRightViewShown())
        right = std::min(right, field.rightView()->frame().x() - 4);
    return {right - 19, b.midY() - 9.5, 19, 19};
}

TextField::TextField(const Rect& frame) : Control(frame) {
    setContentVerticalAlignment(VerticalAlignment::Top);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

// Only RoundedRect touches the background; the other styles leave the colour as it is. The layout
// is redone because the right view's inset depends on the border.
void TextField::setBorderStyle(TextBorderStyle s) {
    borderStyle_ = s;
    if (s == TextBorderStyle::RoundedRect)
        setBackgroundColor(Color::white());
    layoutSubviews();
}

// Null just removes the present view. The new one keeps its own size and stays hidden until its
// mode lets it show.
void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_)
        addSubview(leftView_);
    layoutSubviews();
}

void TextField::setLeftViewMode(TextFieldViewMode m) {
    leftViewMode_ = m;
    layoutSubviews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_)
        addSubview(rightView_);
    layoutSubviews();
}

void TextField::setRightViewMode(TextFieldViewMode m) {
    rightViewMode_ = m;
    layoutSubviews();
}

bool TextField::isClearButtonShown() const {
    return !text_.empty() && modeShows(clearButtonMode_, editing_);
}

bool TextField::isLeftViewShown() const {
    return leftView_ && modeShows(leftViewMode_, editing_);
}

bool TextField::isRightViewShown() const {
    return rightView_ && modeShows(rightViewMode_, editing_);
}

std::string TextField::displayedText() const {
    if (!secure_)
        return text_;
    std::string dots;
    // Counts characters, not bytes, so a multi-byte character gives one bullet.
    for (size_t i = 0, n = textLength(text_); i < n; ++i)
        dots += "\u2022";
    return dots;
}

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
    if (!isEnabled())
        return false;
    // The delegate or an action may drop the last outside reference to the field, and members are
    // still used after those calls.
    auto alive = keepAlive(*this);
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    std::string next = replaceInText(text_, range, replacement);
    // An edit that leaves the text the same sends no action and counts as no change.
    if (next == text_)
        return false;
    text_ = std::move(next);
    setNeedsDisplay();
    sendActionsForControlEvents(EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& text) {
    return replaceCharacters({textLength(text_), 0}, text);
}

bool TextField::deleteBackward() {
    size_t n = textLength(text_);
    if (n == 0)
        return false;
    // With "abc", n is 3 and the range {2, 1} covers the "c".
    return replaceCharacters({n - 1, 1}, "");
}

bool TextField::tapClearButton() {
    if (!isClearButtonShown())
        return false;
    auto alive = keepAlive(*this);
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
        return false;
    text_.clear();
    setNeedsDisplay();
    sendActionsForControlEvents(EditingChanged);
    return true;
}

// With no delegate the answer is true. The field does not resign here.
bool TextField::pressReturn() {
    auto alive = keepAlive(*this);
    bool answer = true;
    if (auto d = delegate())
        answer = d->textFieldShouldReturn(*this);
    if (answer)
        sendActionsForControlEvents(EditingDidEndOnExit);
    return answer;
}

bool TextField::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::firstResponderBegan() {
    // Set before the layout, which reads it through the view modes, and before the delegate and
    // the actions hear of it.
    editing_ = true;
    layoutSubviews();
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
}

void TextField::firstResponderEnded() {
    editing_ = false;
    layoutSubviews();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
}

bool TextField::tapped(Point p) {
    if (!isEnabled())
        return false;
    // The clear button is judged as the finger found it, before editing may change what shows.
    bool onClearButton = isClearButtonShown() && clearButtonRect(*this).contains(p);
    auto alive = keepAlive(*this);
    becomeFirstResponder();
    if (onClearButton) {
        // A field that may not be edited is not cleared either.
        if (isFirstResponder())
            tapClearButton();
        // The tap counts as handled even when the delegate refused the clearing.
        return true;
    }
    return Control::tapped(p);
}

// Hidden views are placed too, so their frames are right once shown. A 20 high view in a 30 high
// field gets y 5.
void TextField::layoutSubviews() {
    double h = bounds().height();
    if (leftView_) {
        Size s = leftView_->frame().size;
        leftView_->setFrame({0, (h - s.height) / 2, s.width, s.height});
        leftView_->setHidden(!isLeftViewShown());
    }
    if (rightView_) {
        Size s = rightView_->frame().size;
        double inset = borderStyle_ == TextBorderStyle::None ? 0 : kRightViewInset;
        rightView_->setFrame(
            {bounds().width() - inset - s.width, (h - s.height) / 2, s.width, s.height});
        rightView_->setHidden(!isRightViewShown());
    }
}

std::string TextField::describeSelf() const {
    std::string out = View::describeSelf();
    // Uses the displayed text, so a secure field's description holds bullets, not what was typed.
    if (!text_.empty())
        out += " text=\"" + displayedText() + "\"";
    if (!placeholder_.empty())
        out += " placeholder=\"" + placeholder_ + "\"";
    return out;
}

}  // namespace kit
