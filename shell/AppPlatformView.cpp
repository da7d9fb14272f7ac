/*
 * Has no content of its own: loading the view raises the alert, and answering it leaves the
 * screen.
 */
#include "shell/AppPlatformView.h"

#include <optional>

#include "core/FunctionOfClass.h"
#include "kit/ui/NavigationController.h"

namespace shell {

void AppPlatformView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    core::FunctionOfClass::alertViewWithTitle("Sorry, this function is not complete", "OK",
                                              std::nullopt, sharedAs<kit::AlertViewDelegate>(), 0);
}

void AppPlatformView::clickedButtonAtIndex(kit::AlertView&, int) {
    // Outside a navigation controller there is nothing to pop, so the screen stays.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace shell
