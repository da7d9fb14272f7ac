/*
 * Dresses a card screen with its page colour, title label and back button, and holds the screen
 * weakly so that the button's closure does not keep it alive.
 */
#include "card/CardScreenChrome.h"

#include "core/FunctionOfClass.h"
#include "core/ScreenChrome.h"

namespace card {

std::shared_ptr<kit::Label> CardScreenChrome::install(kit::ViewController& screen,
                                                      std::function<void()> back) {
    screen.view()->setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#f4f4f4"));
    auto titleLabel = core::ScreenChrome::installTitleLabel(screen);
    // This needs a screen already owned by a shared_ptr. Called from the screen's constructor, it
    // would give an empty pointer and `back` would not run.
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    core::ScreenChrome::installBackButton(screen, [weak, back = std::move(back)] {
        // `keep` holds the screen until back() returns, even if back() drops its last other owner.
        if (auto keep = weak.lock())
            back();
    });
    screen.navigationItem().setHidesBackButton(true);
    return titleLabel;
}

}  // namespace card
