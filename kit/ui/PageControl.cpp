/*
 * Page changes go through one clamp, so the current page stays valid when the page count shrinks,
 * and only a tap that really moves it sends an event.
 */
#include "kit/ui/PageControl.h"

#include <algorithm>

namespace kit {

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // With page 4 current, going from 5 pages to 3 leaves page 2.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
}

bool PageControl::tapped(Point p) {
    if (!isEnabled())
        return false;
    int before = current_;
    setCurrentPage(p.x >= bounds().width() / 2 ? current_ + 1 : current_ - 1);
    if (current_ != before)
        sendActionsForControlEvents(ValueChanged);
    return true;
}

std::string PageControl::describeSelf() const {
    return View::describeSelf() + " page " + std::to_string(current_) + "/" +
           std::to_string(pages_);
}

}  // namespace kit
