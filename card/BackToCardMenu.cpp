/*
 * Walks the navigation stack from the top down to find where a card screen returns to, with a
 * separate fallback that goes to the root and shows the tab bar.
 */
#include "card/BackToCardMenu.h"

#include <algorithm>
#include <iterator>

#include "core/ScreenRegistry.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"

namespace card {

bool popToCardMenu(kit::ViewController& screen) {
    auto nav = screen.navigationController();
    if (!nav)
        return false;
    const auto& stack = nav->viewControllers();
    const auto& registry = core::ScreenRegistry::shared();
    // Below the screen itself; a screen not in the stack looks from the top.
    auto it = std::find_if(stack.rbegin(), stack.rend(),
                           [&](const auto& shown) { return shown.get() == &screen; });
    // In the stack root, menu, list, detail with `screen` = detail, the search starts at list and
    // stops at menu.
    it = it == stack.rend() ? stack.rbegin() : std::next(it);
    for (; it != stack.rend(); ++it) {
        if (registry.isKindOf(**it, kCardMenuClassName)) {
            nav->popToViewController(**it, true);
            return true;
        }
    }
    return false;
}

void popToRootShowingTabBar(kit::ViewController& screen) {
    auto nav = screen.navigationController();
    // Fetched before the pop, which may detach the screen from its controllers.
    auto tabs = screen.tabBarController();
    screen.setHidesBottomBarWhenPushed(false);
    if (nav)
        nav->popToRootViewControllerAnimated(true);
    if (tabs)
        tabs->tabBar()->setHidden(false);
}

}  // namespace card
