/*
 * Builds a row of tab buttons and one shared underline image inside a given view. The constructor
 * lays them out from the view's width at that moment; afterwards a tap needs only moveUnderline,
 * which changes no button.
 */
#include "payment/OptionTabs.h"

#include "core/FunctionOfClass.h"
#include "kit/ui/Image.h"

namespace payment {

OptionTabs::OptionTabs(kit::View& view, const std::vector<std::string>& titles,
                       kit::Control::Action action) {
    const double width = view.bounds().width();
    const double n = static_cast<double>(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        // With a width of 320 and two titles, button 0 spans 0 to 159.75 and button 1 spans 160.25
        // to 320.
        auto button = std::make_shared<kit::Button>(
            kit::ButtonType::Custom,
            kit::Rect(static_cast<double>(i) * (width / n + 0.25), 0, width / n - 0.25, 40));
        button->setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#e8eaea"));
        button->setTitleColor(kit::Color::black());
        button->setTitle(titles[i]);
        button->setTag(static_cast<int>(i));
        button->addAction(action);
        view.addSubview(button);
        buttons_.push_back(button);
    }
    underline_ = std::make_shared<kit::ImageView>();
    underline_->setImage(kit::Image::named("options"));
    // With no titles there is no button to measure, so the underline is added without being
    // placed.
    if (!buttons_.empty())
        moveUnderline(*buttons_.front());
    view.addSubview(underline_);
}

void OptionTabs::moveUnderline(const kit::View& button) {
    // A default-constructed object has no underline until a built one is assigned over it.
    if (!underline_)
        return;
    kit::Rect f = button.frame();
    underline_->setFrame({f.x(), f.y() + f.height() - 5, f.width(), 5});
}

}  // namespace payment
