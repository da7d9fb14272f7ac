/*
 * Picks a target in the screen's navigation stack, whose first element is the root, and pops to
 * it. popToMenu only searches until it has a match, so a false result leaves the stack untouched
 * and the caller free to use popToRoot.
 */
#include "core/BackToMenu.h"

#include <algorithm>
#include <iterator>

#include "core/ScreenRegistry.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

namespace core {

bool BackToMenu::popToMenu(kit::ViewController& screen, std::span<const char* const> menus,
                           Search search) {
    auto nav = screen.navigationController();
    if (!nav)
        return false;
    const auto& registry = ScreenRegistry::shared();
    auto isMenu = [&](const std::shared_ptr<kit::ViewController>& shown) {
        // The identity test keeps a screen that is itself of a menu class from being its own
        // target.
        return shown.get() != &screen &&
               std::any_of(menus.begin(), menus.end(),
                           [&](const char* name) { return registry.isKindOf(*shown, name); });
    };
    const auto& stack = nav->viewControllers();
    std::shared_ptr<kit::ViewController> menu;
    if (search == Search::FromRoot) {
        auto found = std::find_if(stack.begin(), stack.end(), isMenu);
        if (found != stack.end())
            menu = *found;
    } else {
        auto from = std::find_if(stack.rbegin(), stack.rend(),
                                 [&](const auto& shown) { return shown.get() == &screen; });
        // In a stack root, menu, screen, top the reverse search stops at screen and next moves on
        // to menu. If screen is the root, next gives rend and nothing is found.
        from = from == stack.rend() ? stack.rbegin() : std::next(from);
        auto found = std::find_if(from, stack.rend(), isMenu);
        if (found != stack.rend())
            menu = *found;
    }
    if (!menu)
        return false;
    nav->popToViewController(*menu, true);
    return true;
}

void BackToMenu::popToRoot(kit::ViewController& screen, bool hidesBottomBar) {
    // Both controllers are fetched before the pop, while the screen is still in the stack.
    auto nav = screen.navigationController();
    auto tabs = screen.tabBarController();
    screen.setHidesBottomBarWhenPushed(hidesBottomBar);
    if (nav)
        nav->popToRootViewControllerAnimated(true);
    if (tabs)
        tabs->tabBar()->setHidden(false);
}

}  // namespace core
