/*
 * Shows an alert as soon as the screen loads and waits for its delegate call; whichever button
 * index arrives, the way out is the navigation controller's root, if there is one.
 */
#include "shell/FreeRiceView.h"

#include <optional>

#include "core/FunctionOfClass.h"
#include "kit/ui/NavigationController.h"

namespace shell {

void FreeRiceView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    core::FunctionOfClass::alertViewWithTitle("此功能暂未启用 , 敬请期待", "确定", std::nullopt,
                                              sharedAs<kit::AlertViewDelegate>(), 0);
}

void FreeRiceView::clickedButtonAtIndex(kit::AlertView&, int) {
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

}  // namespace shell
