// BackToMenu: the back roads of the function screens: to a function menu of a named class in
// the screen's navigation stack, or else to the root of the stack with the tab bar shown.
//
// The menus are found by class name through the screen registry's kind check (they may be
// screens of the shell, which the families cannot name otherwise).
#pragma once

#include <initializer_list>
#include <span>

#include "kit/ui/ViewController.h"

namespace core {

class BackToMenu {
public:
    // Where the search for a menu begins: at the nearest screen below `screen` going down (from
    // the top when `screen` is not in the stack), or at the root going up (`screen` left out).
    enum class Search { NearestBelow, FromRoot };

    // Pops `screen`'s navigation stack, animated, to the first screen found that is of one of
    // the classes `menus`, and returns true; returns false and changes nothing when there is
    // none or no navigation controller.
    static bool popToMenu(kit::ViewController& screen, std::span<const char* const> menus,
                          Search search = Search::NearestBelow);
    static bool popToMenu(kit::ViewController& screen, std::initializer_list<const char*> menus,
                          Search search = Search::NearestBelow) {
        return popToMenu(screen, std::span(menus.begin(), menus.size()), search);
    }
    // Sets `screen`'s hide-tab-bar flag to `hidesBottomBar`, pops to the root of its stack,
    // animated, and shows the tab bar again.
    static void popToRoot(kit::ViewController& screen, bool hidesBottomBar = false);
};

}  // namespace core
