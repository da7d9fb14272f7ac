/*
 * Searches the navigation stack from the root up and stops at the first screen the registry
 * matches to the menu name. A screen outside a navigation stack is left alone, and one without a
 * tab bar still pops.
 */
#include "payment/FinanceBack.h"

#include "core/ScreenRegistry.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

namespace payment {

void FinanceBack::backAction(kit::ViewController& screen) {
    auto nav = screen.navigationController();
    if (!nav)
        return;
    // Fetched before popping, because the screen leaves the stack then.
    auto tabs = screen.tabBarController();
    screen.setHidesBottomBarWhenPushed(true);
    const auto& registry = core::ScreenRegistry::shared();
    for (const auto& below : nav->viewControllers()) {
        if (registry.isKindOf(*below, kMenuClassName)) {
            nav->popToViewController(*below, true);
            if (tabs)
                tabs->tabBar()->setHidden(true);
            return;
        }
    }
    screen.setHidesBottomBarWhenPushed(false);
    nav->popToRootViewControllerAnimated(true);
    if (tabs)
        tabs->tabBar()->setHidden(false);
}

}  // namespace payment
