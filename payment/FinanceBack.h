// FinanceBack: the back action of the finance screens (the salary query, the fee lists): back to
// the first finance menu `FinanceAppView` from the root of the navigation stack, with the tab
// bar hidden, or, when the stack holds none, back to the root with the tab bar shown. The menu
// is found by name through the screen registry (it is a shell screen).
#pragma once

#include "kit/ui/ViewController.h"

namespace payment {

class FinanceBack {
public:
    static constexpr const char* kMenuClassName = "FinanceAppView";

    static void backAction(kit::ViewController& screen);
};

}  // namespace payment
