/*
 * Reads the tabs and the selection from the controller on each call and keeps no copy, so a bar
 * without a controller has no items.
 */
#include "kit/ui/TabBar.h"

#include "kit/ui/TabBarController.h"

namespace kit {

TabBar::TabBar(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white(0.97));
}

std::vector<TabBarItem> TabBar::items() const {
    std::vector<TabBarItem> out;
    if (!controller_)
        return out;
    for (const auto& c : controller_->viewControllers())
        out.push_back(c->tabBarItem());
    return out;
}

int TabBar::selectedIndex() const {
    return controller_ ? controller_->selectedIndex() : -1;
}

bool TabBar::tapped(Point p) {
    if (!controller_)
        return false;
    size_t n = controller_->viewControllers().size();
    if (n == 0 || bounds().width() <= 0)
        return false;
    // With 4 tabs over 320 points each slot is 80 wide: x = 170 gives 2.125, cut to index 2.
    int index = static_cast<int>(p.x / (bounds().width() / n));
    if (index < 0 || index >= static_cast<int>(n))
        return false;
    controller_->setSelectedIndex(index);
    return true;
}

}  // namespace kit
