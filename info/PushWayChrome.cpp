/*
 * Removes the left bar button, sets the title and centres the label: a 320-wide view puts it at x
 * = 110.
 */
#include "info/PushWayChrome.h"

namespace info {

void PushWayChrome::apply(core::InfoViewController& screen, const std::string& title) {
    screen.navigationItem().setLeftBarButtonItem(nullptr);
    screen.setTitle(title);
    if (auto label = screen.titleLabel()) {
        double width = screen.view()->bounds().size.width;
        label->setFrame({width / 2 - 50, 20, 100, 44});
    }
}

}  // namespace info
