#include "shell/MyTabBarController.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/ClientKeys.h"
#include "core/FunctionOfClass.h"
#include "core/MyNavigationController.h"
#include "core/ScreenRegistry.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "shell/IconImage.h"
#include "shell/MoreView.h"

namespace shell {

namespace {

constexpr double kBarHeight = 49;
// Side of the square a tab icon is scaled to; drawBar() also works out the icon's upward shift
// from it.
constexpr double kIconSide = 22.5;

bool isTopLevel(const std::string& parent) {
    // The texts for a missing parent count the same as "0". An empty text does not, so such a
    // point is handled as a child.
    return parent == "(null)" || parent == "<null>" || parent == "0";
}

// The group ID is stored under the function code; a code that names one of the client's own keys
// or a configuration key gives none.
void storeGroupId(const std::string& code, const std::string& id) {
    // Codes share one key space with the client's own settings, so without this check a point with
    // a matching code would overwrite a setting.
    if (core::ClientKeys::isClientKey(code) || core::ClientKeys::isConfigurationKey(code))
        return;
    auto& defaults = kit::UserDefaults::standard();
    defaults.remove(code);
    defaults.set(code, id);
}

std::string text(const kit::Json& point, const char* key) {
    return core::textForm(core::member(point, key));
}

// The screen class of a top-level point: its code followed by "View"; the card group's tab is
// the home screen.
std::string screenClassOf(const std::string& code) {
    return code == "CardManage" ? std::string("HomeView") : code + "View";
}

}  // namespace

std::shared_ptr<MyTabBarController> MyTabBarController::make() {
    // The controller is built only after make_shared has returned, since no shared owner exists
    // yet inside a constructor.
    auto tabs = std::make_shared<MyTabBarController>();
    tabs->build();
    return tabs;
}

kit::Json MyTabBarController::toObtainTheParentFunctionPoint() {
    kit::Json points = kit::Json::array();
    for (const auto& point : core::FunctionOfClass::returnsAllTheFunctionPoint()) {
        if (!point)
            continue;
        std::string code = core::textForm(point->slot(core::StoredFunctionPoint::Code));
        std::string id = core::textForm(point->slot(core::StoredFunctionPoint::ID));
        std::string parent = core::textForm(point->slot(core::StoredFunctionPoint::ParentID));
        if (!isTopLevel(parent)) {
            storeGroupId(code, id);
            continue;
        }
        if (code == "CampusAround")
            continue;  // never a tab, and no group ID from the top level
        points.push_back(
            {{"Name", core::textForm(point->slot(core::StoredFunctionPoint::Name))},
             {"ImageName", core::textForm(point->slot(core::StoredFunctionPoint::IconName))},
             {"ParentID", parent},
             {"id", id},
             {"Code", code}});
    }
    return points;
}

void MyTabBarController::build() {
    auto& defaults = kit::UserDefaults::standard();
    if (defaults.string(core::keys::FirstPage).value_or("") == "0")
        return;

    kit::Json points = toObtainTheParentFunctionPoint();
    size_t n = points.size();
    auto& registry = core::ScreenRegistry::shared();
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TabLook> looks;
    for (size_t i = 0; i < n; ++i) {
        const kit::Json& point = points[i];
        if (n > static_cast<size_t>(kMaxTabs) && i == static_cast<size_t>(kMaxTabs - 1)) {
            auto more = std::make_shared<MoreView>();
            kit::Json rows = kit::Json::array();
            for (size_t j = i; j < n; ++j) {
                const kit::Json& later = points[j];
                rows.push_back({{"Name", text(later, "Name")},
                                {"ImageName", text(later, "ImageName")},
                                {"Code", text(later, "Code")}});
                // A group reached from the More list finds its ID as a tab's group does.
                storeGroupId(text(later, "Code"), text(later, "id"));
            }
            more->setDataArray(std::move(rows));
            attachSwipes(*more->view());
            tabs.push_back(std::make_shared<core::MyNavigationController>(more));
            looks.push_back({"更多", "MoreImage.png"});
            break;
        }
        std::string code = text(point, "Code");
        auto screen = registry.make(screenClassOf(code));
        if (!screen)
            continue;  // no such screen: the remaining tabs close up
        std::string name = text(point, "Name");
        screen->setTitle(name);
        storeGroupId(code, text(point, "id"));
        attachSwipes(*screen->view());  // builds the screen at once
        // A tab's first screen has nowhere to go back to.
        if (auto& left = screen->navigationItem().leftBarButtonItem())
            if (auto& custom = left->customView())
                custom->setHidden(true);
        screen->navigationItem().setHidesBackButton(true);
        tabs.push_back(std::make_shared<core::MyNavigationController>(screen));
        looks.push_back({name, text(point, "ImageName")});
    }
    defaults.synchronize();
    setViewControllers(tabs);
    drawBar(looks);
}

void MyTabBarController::attachSwipes(kit::View& view) {
    // Each direction gets a recognizer of its own, and handleSwipeFrom() tells them apart by that
    // direction.
    for (auto direction : {kit::SwipeGestureRecognizer::Left, kit::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(this, &MyTabBarController::handleSwipeFrom);
        view.addGestureRecognizer(swipe);
    }
}

void MyTabBarController::drawBar(const std::vector<TabLook>& looks) {
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    auto& bar = *tabBar();
    bar.setFrame({0, H - kBarHeight, W, kBarHeight});
    bar.setBackgroundImage(kit::Image::named("tabBar.png"));
    buttonArray_.clear();
    redbg_.reset();
    // With no tab there is nothing to lay out: the bar stays empty, without a highlight.
    int count = static_cast<int>(looks.size());
    if (count == 0)
        return;
    // The tabs share the width evenly: on a bar 320 wide, four tabs are 80 wide each and five are
    // 64.
    double d = count < kMaxTabs ? W / count : W / kMaxTabs;

    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom,
                                                    kit::Rect(d * i, 0, d, kBarHeight));
        // The tag is the tab index that tabBarSeletcted() reads back.
        button->setTag(i);
        button->addTarget(this, &MyTabBarController::tabBarSeletcted);
        // The top inset comes to 10 - (49 - 22.5) = -16.5; the caption below fills the bar from 29
        // to 49.
        button->setImage(IconImage::scaled(looks[i].icon, kIconSide, kIconSide));
        // Lifts the icon towards the top, above its caption.
        button->setImageEdgeInsets({10 - (kBarHeight - kIconSide), 0, 0, 0});
        auto caption = std::make_shared<kit::Label>(kit::Rect(0, 29, d, 20));
        caption->setText(looks[i].caption);
        caption->setFont(kit::Font::systemFont(12));
        caption->setTextColor(kit::Color::white());
        caption->setBackgroundColor(kit::Color::clear());
        caption->setTextAlignment(kit::TextAlignment::Center);
        button->addSubview(caption);
        bar.addSubview(button);
        buttonArray_.push_back(button);
    }

    redbg_ = std::make_shared<kit::View>(kit::Rect(0, 0, d, kBarHeight));
    redbg_->setBackgroundColor(kit::Color::rgba(0, 0, 0, 0.2));
    redbg_->setUserInteractionEnabled(true);
    // Added after the buttons, so it lies above them; with an alpha of 0.2 the icon and caption
    // still show through.
    bar.addSubview(redbg_);
    setSelectedIndex(0);
}

void MyTabBarController::moveHighlightTo(int index) {
    // There is no highlight when no tab was made, and an index without a button is ignored.
    if (!redbg_ || index < 0 || index >= static_cast<int>(buttonArray_.size()))
        return;
    double x = buttonArray_[static_cast<size_t>(index)]->frame().x();
    kit::View::animate(0.2, [this, x] {
        kit::Rect frame = redbg_->frame();
        // Only x changes; the highlight keeps its size because all buttons are equally wide.
        redbg_->setFrame({x, frame.y(), frame.width(), frame.height()});
    });
}

void MyTabBarController::tabBarSeletcted(kit::Button& sender) {
    moveHighlightTo(sender.tag());
    setSelectedIndex(sender.tag());
}

void MyTabBarController::handleSwipeFrom(kit::SwipeGestureRecognizer& recognizer) {
    int index = selectedIndex();
    if (recognizer.direction() & kit::SwipeGestureRecognizer::Left)
        index += 1;
    else if (recognizer.direction() & kit::SwipeGestureRecognizer::Right)
        index -= 1;
    // Past the first or the last tab the selection stays.
    setSelectedIndex(index);
    // The index is read back rather than reused, so the highlight follows the tab really selected
    // when the swipe went past an end.
    moveHighlightTo(selectedIndex());
}

}  // namespace shell
