/*
 * Styles the navigation bar once, while the controller is being built, with an image picked from
 * the stored look switch.
 */
#include "core/MyNavigationController.h"

#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"

namespace core {

MyNavigationController::MyNavigationController(std::shared_ptr<kit::ViewController> root)
    : kit::NavigationController(std::move(root)) {
    auto& bar = *navigationBar();
    bar.setBarStyle(kit::BarStyle::Default);
    bar.setBackgroundColor(kit::Color::black());
    // Changing the switch later does not by itself redress a bar already built.
    bar.setBackgroundImage(kit::Image::named(barImageName()));
}

const char* MyNavigationController::barImageName() {
    return kit::UserDefaults::standard().string(keys::FirstPage) == "0" ? "LumoTopNavib" : "topbar";
}

}  // namespace core
