// NotEnabledView: the placeholder screen of a function that is not offered yet. After the build
// of its base screen it shows one untitled alert (its message and single button from the screen's
// row, tag 0, the screen as its delegate); the button leaves the screen, to the root of the
// navigation stack or one screen back, as the row says. A row can also stop the base's activity
// indicator before the alert shows.
//
// The base is a template argument, since the placeholders stand on different bases (a list
// screen, a plain screen): NotEnabledView<schoolcardViewController>,
// NotEnabledView<ViewController>. The shell's screen table registers one row per placeholder class
// name; a placeholder is then of the kind of every class name registered with the same base. The
// alert holds the screen as its delegate without owning it.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/FunctionOfClass.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"

namespace core {

struct NotEnabledText {
    enum class Leave { ToRoot, OneScreen };
    std::string message;
    std::string button;
    Leave leave = Leave::ToRoot;
    bool stopsIndicator = false;
};

template <class Base>
class NotEnabledView : public Base, public kit::AlertViewDelegate {
public:
    explicit NotEnabledView(NotEnabledText text) : text_(std::move(text)) {}

    const NotEnabledText& text() const { return text_; }

    void viewDidLoad() override {
        Base::viewDidLoad();
        if (text_.stopsIndicator && this->aiv())
            this->aiv()->stopAnimating();
        FunctionOfClass::alertViewWithTitle(text_.message, text_.button, std::nullopt,
                                            this->template sharedAs<kit::AlertViewDelegate>(), 0);
    }

    void clickedButtonAtIndex(kit::AlertView&, int) override {
        auto nav = this->navigationController();
        if (!nav)
            return;
        if (text_.leave == NotEnabledText::Leave::ToRoot)
            nav->popToRootViewControllerAnimated(true);
        else
            nav->popViewControllerAnimated(true);
    }

private:
    NotEnabledText text_;
};

}  // namespace core
