/*
 * Builds a small search form and turns the typed text into a pushed holder screen. viewDidLoad
 * makes the title, the back button and the field with its button; a tap on that button runs
 * goBasicInfoView, which reads the field and gives its text to BasicInfoView before pushing it.
 * goBasicInfoView uses the field directly, so viewDidLoad must have run.
 */
#include "card/SerchUserView.h"

#include <optional>

#include "card/BasicInfoView.h"
#include "core/BackToMenu.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenChrome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"

namespace card {

namespace {

// Makes both halves of the heading, which differ only in frame, text and colour.
std::shared_ptr<kit::Label> captionLabel(const kit::Rect& frame, const std::string& text,
                                         const kit::Color& color) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(text);
    label->setFont(kit::Font::systemFont(22));
    label->setTextColor(color);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

void SerchUserView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& v = *view();
    v.setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#f4f4f4"));
    titleLabel_ = core::ScreenChrome::installTitleLabel(*this);
    // The weak pointer decides whether the call is made at all, and the locked one keeps the
    // screen alive while backAction pops it.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    core::ScreenChrome::installBackButton(*this, [weak, this] {
        if (auto keep = weak.lock())  // the button outlives a screen that has gone
            backAction();
    });
    navigationItem().setHidesBackButton(true);

    // Whole points, and whole-number divisions of them.
    int w = static_cast<int>(v.bounds().width());
    int h = static_cast<int>(v.bounds().height());

    // For a view of 320 by 480, w / 3 is 106 and h / 4 is 120: the icon spans 78 to 100, leaving 6
    // points before the caption.
    auto icon = std::make_shared<kit::ImageView>(kit::Rect(w / 3 - 28, h / 4 + 10, 22, 22));
    icon->setImage(kit::Image::named("serchuser"));
    v.addSubview(icon);
    v.addSubview(captionLabel(kit::Rect(w / 3, h / 4, 90, 40), "用户资料", kit::Color::gray()));
    v.addSubview(captionLabel(kit::Rect(w / 3 + 90, h / 4, 45, 40), "搜索", kit::Color::black()));

    // An empty label serves as the field's border, 3 points larger on each side. At width 320 it
    // spans 32 to 294 and the field 35 to 291. Multiplying before dividing loses less to rounding:
    // 4 * 324 / 5 is 259, not 256.
    auto frame = std::make_shared<kit::Label>(kit::Rect(w / 10, h / 4 + 50, 4 * w / 5 + 6, 36));
    frame->setCornerRadius(10);
    frame->setBorderWidth(0.2);
    v.addSubview(frame);

    searchBar_ = std::make_shared<kit::TextField>(kit::Rect(w / 10 + 3, h / 4 + 53, 4 * w / 5, 30));
    searchBar_->setPlaceholder("输入学工号");
    searchBar_->setDelegate(sharedAs<kit::TextFieldDelegate>());
    searchButton_ = std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, 22, 22));
    searchButton_->setBackgroundImage(kit::Image::named("search.png"));
    searchButton_->addTarget(this, &SerchUserView::goBasicInfoView);
    searchBar_->setRightView(searchButton_);
    searchBar_->setRightViewMode(kit::TextFieldViewMode::Always);
    v.addSubview(searchBar_);
}

void SerchUserView::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    // The title may be set before viewDidLoad has made the label; then only the base receives it.
    if (titleLabel_)
        titleLabel_->setText(title);
}

bool SerchUserView::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void SerchUserView::backAction() {
    core::BackToMenu::popToRoot(*this);
}

void SerchUserView::goBasicInfoView() {
    const std::string& number = searchBar_->text();
    if (number.empty()) {
        core::FunctionOfClass::alertViewWithTitle("", "请输入用户信息", "确定", std::nullopt, {},
                                                  kAlertTag);
        return;
    }
    auto holder = std::make_shared<BasicInfoView>();
    // The number is handed over before the push, so it is in place when the new screen appears.
    holder->setSno(number);
    // Without a navigation controller nothing is pushed, and the new screen is released on return.
    if (auto nav = navigationController())
        nav->pushViewController(holder, true);
}

}  // namespace card
