/*
 * Puts up one alert on load with the screen as its delegate; the press comes back through
 * clickedButtonAtIndex, which ignores the button index and needs a navigation controller to leave.
 */
#include "shell/FeeQueryView.h"

#include <optional>

#include "core/FunctionOfClass.h"
#include "kit/ui/NavigationController.h"

namespace shell {

void FeeQueryView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    core::FunctionOfClass::alertViewWithTitle("暂未启用 , 敬请期待", "OK", std::nullopt,
                                              sharedAs<kit::AlertViewDelegate>(), 0);
}

void FeeQueryView::clickedButtonAtIndex(kit::AlertView&, int) {
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

}  // namespace shell
