// OptionTabs: the tab buttons across the top of the payment screens that show their lists on
// tabs (two or three), and the underline under the selected tab.
//
// Button i has tag i and sends `action` on touch-up; the underline starts under button 0. The
// view owns the buttons and the underline; OptionTabs keeps handles to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"

namespace payment {

class OptionTabs {
public:
    OptionTabs() = default;
    OptionTabs(kit::View& view, const std::vector<std::string>& titles,
               kit::Control::Action action);

    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<kit::ImageView>& underline() const { return underline_; }

    // Puts the underline at the bottom edge of `button`: (x, y + height − 5, width, 5).
    void moveUnderline(const kit::View& button);

private:
    std::vector<std::shared_ptr<kit::Button>> buttons_;
    std::shared_ptr<kit::ImageView> underline_;
};

}  // namespace payment
