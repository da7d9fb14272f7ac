// MyNavigationController: the client's navigation controller, with its bar: default style,
// black bar colour and the bar image of the look switch: "LumoTopNavib" when the user default
// `FirstPage` is "0" (the single-page look), otherwise "topbar". The application shell makes one
// for every root it shows; like any navigation controller it owns its stack.
#pragma once

#include <memory>

#include "kit/ui/NavigationController.h"

namespace core {

class MyNavigationController : public kit::NavigationController {
public:
    explicit MyNavigationController(std::shared_ptr<kit::ViewController> root = nullptr);

    // The bar image's name for the current look switch.
    static const char* barImageName();
};

}  // namespace core
