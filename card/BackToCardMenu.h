// The back road of the card screens: to the card function menu they were opened from.
#pragma once

#include "kit/ui/ViewController.h"

namespace card {

// The class name of the card function menu.
inline constexpr const char* kCardMenuClassName = "CardManageView";

// Pops `screen`'s navigation stack back to the nearest screen below `screen` that is a
// `CardManageView` (by the screen registry's kind check), animated, and returns true; returns
// false and changes nothing when there is none (or no navigation controller).
bool popToCardMenu(kit::ViewController& screen);

// Clears `screen`'s hide-tab-bar flag, pops to the root of its stack, animated, and shows the
// tab bar again.
void popToRootShowingTabBar(kit::ViewController& screen);

}  // namespace card
