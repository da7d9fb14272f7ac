/*
 * Keeps the selected tab's view in a container view, stacked below the tab bar, and passes
 * appearance calls on as the selection moves. setViewControllers() and setSelectedIndex() both
 * note the outgoing tab first, then update the index and hand both tabs to show(), which swaps the
 * views. Placement goes through layoutContent(), run by the container's layout hook, by show() and
 * by bottomBarRuleChanged().
 */
#include "kit/ui/TabBarController.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/ui/ContainerView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace kit {

TabBarController::TabBarController() {
    Size s = Screen::size();
    tabBar_ = std::make_shared<TabBar>(Rect(0, s.height - kTabBarHeight, s.width, kTabBarHeight));
    tabBar_->controller_ = this;
}

// The bar and the view are shared and may outlive the controller, so their raw pointers back to it
// are cut here.
TabBarController::~TabBarController() {
    tabBar_->controller_ = nullptr;
    if (auto* v = isViewLoaded() ? dynamic_cast<ContainerView*>(view().get()) : nullptr)
        v->onLayout = nullptr;
}

void TabBarController::loadView() {
    auto v = std::make_shared<ContainerView>(Screen::bounds());
    v->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    v->setBackgroundColor(Color::white());
    v->addSubview(tabBar_);
    v->onLayout = [this] { layoutContent(); };
    setView(v);
    // show() returns early while no view is loaded, so a tab selected before then is put in here.
    if (auto sel = selectedViewController()) {
        v->insertSubviewBelow(sel->view(), *tabBar_);
        layoutContent();
    }
}

std::vector<ViewController*> TabBarController::visibleChildren() const {
    if (auto sel = selectedViewController())
        return {sel.get()};
    return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& tabs = childViewControllers();
    if (selected_ < 0 || selected_ >= static_cast<int>(tabs.size()))
        return nullptr;
    return tabs[selected_];
}

bool TabBarController::hiddenByPush() const {
    auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    if (!nav)
        return false;
    const auto& stack = nav->viewControllers();
    // The first controller is the root, which was not pushed, so it has no say. min() keeps the
    // start in range for an empty stack.
    return std::any_of(stack.begin() + std::min<size_t>(1, stack.size()), stack.end(),
                       [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
}

bool TabBarController::isTabBarShown() const {
    return !tabBar_->isHidden() && !hiddenByPush();
}

void TabBarController::layoutContent() {
    if (!isViewLoaded())
        return;
    auto v = view();
    Rect b = v->bounds();
    bool away = hiddenByPush();
    tabBar_->setFrame(
        {0, away ? b.height() : b.height() - kTabBarHeight, b.width(), kTabBarHeight});
    v->bringSubviewToFront(*tabBar_);
    // In a container 568 points high the tab gets 519, or all 568 while the bar is away and starts
    // at 568.
    if (auto sel = selectedViewController();
        sel && sel->isViewLoaded() && sel->view()->superview() == v.get())
        sel->view()->setFrame({0, 0, b.width(), away ? b.height() : b.height() - kTabBarHeight});
}

void TabBarController::bottomBarRuleChanged() {
    layoutContent();
}

void TabBarController::show(const std::shared_ptr<ViewController>& from,
                            const std::shared_ptr<ViewController>& to) {
    if (!isViewLoaded() || from == to)
        return;
    // The appearance calls below run code of other classes, so the controller is kept alive until
    // the swap is done.
    auto alive = keepAlive(*this);
    auto v = view();
    bool visible = isAppearing();
    if (to) {
        auto tv = to->view();
        if (visible && from)
            from->appearanceWill(false, false);
        v->insertSubviewBelow(tv, *tabBar_);
        layoutContent();
        if (visible)
            to->appearanceWill(true, false);
    } else if (visible && from) {
        from->appearanceWill(false, false);
    }
    if (from && from->isViewLoaded() && from->view()->superview() == v.get())
        from->view()->removeFromSuperview();
    if (visible) {
        if (from)
            from->appearanceDid(false, false);
        if (to)
            to->appearanceDid(true, false);
    }
}

void TabBarController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers, bool) {
    auto alive = keepAlive(*this);
    auto from = selectedViewController();
    // Dropped tabs are held here until show() has taken the old view out; finishDetach() comes
    // after that.
    std::vector<std::shared_ptr<ViewController>> gone;
    for (const auto& c : std::vector<std::shared_ptr<ViewController>>(childViewControllers()))
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            gone.push_back(detachChild(*c));
    for (const auto& c : controllers)
        if (c && c->parentViewController() != this)
            addChildViewController(c);
    reorderChildren(controllers);
    int count = static_cast<int>(childViewControllers().size());
    // The selection is kept by index, not by tab: with index 1, going from A, B, C to C, A selects
    // A. An index past the new end falls back to 0.
    if (count == 0)
        selected_ = -1;
    else if (selected_ < 0 || selected_ >= count)
        selected_ = 0;
    show(from, selectedViewController());
    for (auto& c : gone)
        finishDetach(c);
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(childViewControllers().size()))
        return;
    if (index == selected_)
        return;
    auto from = selectedViewController();
    selected_ = index;
    show(from, selectedViewController());
}

}  // namespace kit
