/*
 * Makes the title label, back button and spinner that a screen shows around its content. Each
 * function configures a new view, hands it to the navigation item or the given view, and returns
 * the same shared pointer, so changes made through that handle show on screen. Nothing is
 * remembered between calls.
 */
#include "core/ScreenChrome.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"

namespace core {

std::shared_ptr<kit::Label> ScreenChrome::installTitleLabel(kit::ViewController& screen) {
    auto label = std::make_shared<kit::Label>(kit::Rect(0, 0, 100, 44));
    label->setFont(kit::Font::systemFont(22));
    label->setTextColor(kit::Color::white());
    label->setBackgroundColor(kit::Color::clear());
    label->setTextAlignment(kit::TextAlignment::Center);
    // The title is read once; later changes reach the label only through its handle, as in
    // ScreenState::showTitle.
    label->setText(screen.title());
    screen.navigationItem().setTitleView(label);
    return label;
}

std::shared_ptr<kit::Button> ScreenChrome::installBackButton(kit::ViewController& screen,
                                                             std::function<void()> action) {
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, 22, 14));
    button->setImage(kit::Image::named("Btn_Back_Off.png"));
    // The button keeps the action, so a caller should capture its screen weakly. An empty
    // std::function would throw when called, hence the test.
    button->addAction([action = std::move(action)](kit::Control&) {
        if (action)
            action();
    });
    screen.navigationItem().setLeftBarButtonItem(std::make_shared<kit::BarButtonItem>(button));
    return button;
}

std::shared_ptr<kit::ActivityIndicator> ScreenChrome::installIndicator(kit::View& view) {
    auto aiv = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    aiv->setColor(kit::Color::black());
    // Uses bounds, since a subview's centre is given in its parent's own coordinates.
    aiv->setCenter({view.bounds().midX(), view.bounds().midY()});
    aiv->setAutoresizingMask(kit::View::FlexibleLeftMargin | kit::View::FlexibleRightMargin |
                             kit::View::FlexibleTopMargin | kit::View::FlexibleBottomMargin);
    aiv->startAnimating();
    view.addSubview(aiv);
    return aiv;
}

}  // namespace core
