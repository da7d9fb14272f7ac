// ScreenChrome: the pieces every base screen puts up in its build: the title label in the
// navigation bar, the back button and the centred activity indicator.
//
// The made views belong to the screen's navigation item or view; the functions return them so
// that the screen can keep a handle (its `aiv`, its title label).
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

namespace core {

class ScreenChrome {
public:
    // A label of 100 by 44 points, system font of size 22, white, centred, on a clear
    // background, showing the screen's title, set as the navigation item's title view.
    static std::shared_ptr<kit::Label> installTitleLabel(kit::ViewController& screen);
    // A custom button of 22 by 14 points with the image "Btn_Back_Off.png", running `action` on
    // touch-up, set as the navigation item's left bar button in place of the bar's back button.
    static std::shared_ptr<kit::Button> installBackButton(kit::ViewController& screen,
                                                          std::function<void()> action);
    // The large white indicator recoloured black, centred in `view` (and kept centred when the
    // view is resized), started, added on top of the view.
    static std::shared_ptr<kit::ActivityIndicator> installIndicator(kit::View& view);
};

}  // namespace core
