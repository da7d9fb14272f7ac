/*
 * Keeps the alerts on screen in one static list and passes button presses to their delegates.
 * show() adds an alert to the list, pressButton() reports the click and then dismisses, and
 * dismissal removes the alert before its delegate hears of it. Since a delegate may drop the last
 * outside reference, the alert is held until its calls have returned.
 */
#include "kit/ui/AlertView.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Animator.h"

namespace kit {

namespace {
std::vector<std::shared_ptr<AlertView>>& shown() {
    static std::vector<std::shared_ptr<AlertView>> list;
    return list;
}
}  // namespace

AlertView::AlertView(const std::string& title, const std::string& message,
                     std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : title_(title), message_(message), delegate_(std::move(delegate)) {
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(cancelButtonTitle);
        cancelIndex_ = 0;
    }
    for (const auto& t : otherButtonTitles)
        if (!t.empty())
            buttons_.push_back(t);
}

// An empty title is accepted here, unlike in the constructor.
int AlertView::addButtonWithTitle(const std::string& title) {
    buttons_.push_back(title);
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons())
        return "";
    return buttons_[index];
}

// With equal titles the first button wins.
int AlertView::indexOfButtonWithTitle(const std::string& title) const {
    auto it = std::find(buttons_.begin(), buttons_.end(), title);
    return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

void AlertView::show() {
    if (isVisible())
        return;
    // The alert must already be owned by a shared_ptr, or shared_from_this() throws.
    shown().push_back(shared_from_this());
    Animator::shared().begin(this, kAppearSeconds);
}

bool AlertView::isVisible() const {
    return std::any_of(shown().begin(), shown().end(),
                       [&](const auto& a) { return a.get() == this; });
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    auto it = std::find_if(shown().begin(), shown().end(),
                           [&](const auto& a) { return a.get() == this; });
    if (it == shown().end())
        return;
    // The shown list held the alert; its delegate runs before the alert is let go.
    auto alive = std::move(*it);
    // Erased before the delegate is told, so within that call isVisible() is false and the
    // delegate may show this alert again.
    shown().erase(it);
    if (auto d = delegate())
        d->didDismissWithButtonIndex(*this, index);
    RunLoop::main().releaseLater(std::move(alive));
}

bool AlertView::pressButton(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons())
        return false;
    auto alive = keepAlive(*this);
    if (auto d = delegate())
        d->clickedButtonAtIndex(*this, index);
    // If the delegate already dismissed the alert during the click, this finds it gone from the
    // list and does not report a second dismissal.
    dismissWithClickedButtonIndex(index, true);
    return true;
}

bool AlertView::pressButtonWithTitle(const std::string& title) {
    // An unknown title gives -1, which pressButton() refuses.
    return pressButton(indexOfButtonWithTitle(title));
}

bool AlertView::isOneShown() {
    return !shown().empty();
}

std::vector<std::shared_ptr<AlertView>> AlertView::shownAlerts() {
    return shown();
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    return shown().empty() ? nullptr : shown().back();
}

void AlertView::resetShown() {
    // Moved out first, so the alerts are released when the function returns, after the list has
    // been emptied.
    auto dropped = std::move(shown());
    shown().clear();
}

}  // namespace kit
