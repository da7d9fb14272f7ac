/*
 * Keeps a stack of child view controllers and shows the last one's view below a navigation bar.
 * Push, pop and setViewControllers share one order: change the child list, tell the tab bar
 * controller, let transition swap the views and send the appearance calls, refresh the bar, and
 * finish detaching what left. The bar is rebuilt from the stack each time, also when a hooked
 * navigation item changes. Those handlers, the back action and the container's layout callback
 * hold a plain this, so they must be cleared when a controller leaves or this object dies.
 */
#include "kit/ui/NavigationController.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/ui/Animator.h"
#include "kit/ui/ContainerView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TabBarController.h"

namespace kit {

// The bar exists before the view does, so refreshBar and contentFrame can use it at any time. A
// null root leaves an empty stack and a bar with nothing in it.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    bar_ = std::make_shared<NavigationBar>(
        Rect(0, Screen::statusBarHeight(), Screen::size().width, 44));
    bar_->setAutoresizingMask(View::FlexibleWidth);
    if (root) {
        addChildViewController(root);
        hook(*root);
    }
    refreshBar();
}

// Children, bar and container are shared and may outlive this object, so each callback that
// captured this is taken off. Showing no item also replaces the back action. isViewLoaded is asked
// first so that a view never loaded is not asked for here.
NavigationController::~NavigationController() {
    for (auto& c : childViewControllers())
        unhook(*c);
    bar_->showItem(nullptr, nullptr, false, nullptr);
    if (auto* v = isViewLoaded() ? dynamic_cast<ContainerView*>(view().get()) : nullptr)
        v->onLayout = nullptr;
}

void NavigationController::loadView() {
    auto v = std::make_shared<ContainerView>(Screen::bounds());
    v->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    v->setBackgroundColor(Color::white());
    bar_->setFrame({0, Screen::statusBarHeight(), v->bounds().width(), 44});
    v->addSubview(bar_);
    if (overlay_)
        v->addSubview(overlay_);
    v->onLayout = [this] { layoutContent(); };
    // Must come before contentFrame, which measures the view once it is loaded, and before the top
    // screen's view is asked for.
    setView(v);
    if (auto top = topViewController()) {
        auto tv = top->view();
        tv->setFrame(contentFrame());
        v->insertSubviewBelow(tv, *bar_);
        // A screen may give its title view a frame of its own while its view loads: the bar
        // keeps only its size and centres it again at the next layout pass.
        bar_->setNeedsLayout();
    }
}

std::vector<ViewController*> NavigationController::visibleChildren() const {
    if (auto top = topViewController())
        return {top.get()};
    return {};
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

// A screen presented by the top one counts as the visible one; an empty stack gives null.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

void NavigationController::hook(ViewController& controller) {
    controller.navigationItem().setChangeHandler([this] { refreshBar(); });
}

void NavigationController::unhook(ViewController& controller) {
    controller.navigationItem().setChangeHandler(nullptr);
}

// With the bar hidden the content takes the full bounds, from y = 0. Otherwise it starts at the
// bar's lower edge: a bar ending at 64 in a view 480 high leaves 416, and a view shorter than the
// bar gets height 0, not a negative one.
Rect NavigationController::contentFrame() {
    Rect b = isViewLoaded() ? view()->bounds() : Screen::bounds();
    if (bar_->isHidden())
        return {0, 0, b.width(), b.height()};
    double top = bar_->frame().maxY();
    return {0, top, b.width(), std::max(0.0, b.height() - top)};
}

void NavigationController::layoutContent() {
    if (!isViewLoaded())
        return;
    auto v = view();
    bar_->setFrame({0, Screen::statusBarHeight(), v->bounds().width(), 44});
    // The order sets the layers: the bar over the screens, then the overlay over the bar.
    v->bringSubviewToFront(*bar_);
    if (overlay_ && overlay_->superview() == v.get())
        v->bringSubviewToFront(*overlay_);
    // Only a view already lying in the container is laid out, so a layout pass neither loads a
    // screen's view nor moves one that is elsewhere.
    if (auto top = topViewController();
        top && top->isViewLoaded() && top->view()->superview() == v.get())
        top->view()->setFrame(contentFrame());
}

void NavigationController::setOverlayView(std::shared_ptr<View> overlay) {
    if (overlay_ == overlay)
        return;
    // Removed only if it still lies in this view; an overlay since moved to another parent is left
    // there.
    if (overlay_ && isViewLoaded() && overlay_->superview() == view().get())
        overlay_->removeFromSuperview();
    overlay_ = std::move(overlay);
    if (overlay_ && isViewLoaded())
        view()->addSubview(overlay_);  // else loadView puts it up
}

// Works from the stack as it is now, so callers change the children first. The back action pops
// whatever is on top when it runs.
void NavigationController::refreshBar() {
    const auto& stack = childViewControllers();
    ViewController* top = stack.empty() ? nullptr : stack.back().get();
    ViewController* previous = stack.size() > 1 ? stack[stack.size() - 2].get() : nullptr;
    bar_->showItem(top ? &top->navigationItem() : nullptr,
                   previous ? &previous->navigationItem() : nullptr, stack.size() > 1,
                   [this] { popViewControllerAnimated(true); });
}

void NavigationController::bottomBarRuleChanged() {
    if (auto tabs = tabBarController())
        tabs->bottomBarRuleChanged();
}

// Expects the stack to be changed already, with from the old top and to the new one; either may be
// null. If the view is not loaded nothing is done here, as loadView puts up the top screen later.
// An unchanged top, as when only lower screens are replaced, needs no swap and gets no appearance
// calls.
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      bool forward) {
    if (!isViewLoaded() || from == to)
        return;
    auto alive = keepAlive(*this);
    Animator& animator = Animator::shared();
    // A slide under way ends (its did-callbacks run) before this change begins.
    animator.endTransitions();
    auto container = view();
    bool visible = isAppearing();
    // The bar and the new top start from their places, whatever a screen did to them.
    bar_->setFrame({0, Screen::statusBarHeight(), container->bounds().width(), 44});
    std::shared_ptr<View> toView;
    if (to) {
        toView = to->view();
        toView->setFrame(contentFrame());
        bar_->setNeedsLayout();  // the title view centred again, as when the view first loads
    }
    // The will-calls go out while the old view is still in place, and before fromView is looked
    // up, so the lookup sees what those calls did.
    if (visible) {
        if (from)
            from->appearanceWill(false, animated);
        if (to)
            to->appearanceWill(true, animated);
    }
    std::shared_ptr<View> fromView;
    if (from && from->isViewLoaded() && from->view()->superview() == container.get())
        fromView = from->view();
    // A slide needs two views, a visible controller and animations that play in time; failing one
    // of these, the views are swapped at once.
    bool slide = animated && visible && toView && fromView && animator.playsInTime();
    double width = container->bounds().width();
    std::vector<Animator::Departure> departing;
    // The old view leaves the container below, so its movement is handed to the animator. At width
    // 320 a push moves it by -106.7 while the new one comes from 320; a pop moves it by 320 while
    // the one beneath comes from -106.7.
    if (slide)
        departing.push_back({fromView,
                             container,
                             forward ? std::weak_ptr<View>(toView) : bar_,
                             {forward ? -width / 3 : width, 0}});
    if (toView)
        container->insertSubviewBelow(toView, *bar_);
    if (fromView)
        fromView->removeFromSuperview();
    Rect place = toView ? toView->frame() : Rect{};
    // The start place is set outside the animated block, which then only brings the view back to
    // place.
    if (slide)
        toView->setFrame(place.offsetBy(forward ? width : -width / 3, 0));
    animator.transition(
        slide, kSlideSeconds,
        [&] {
            if (slide)
                toView->setFrame(place);
        },
        std::move(departing),
        [alive, from, to, visible, animated] {
            // This block captures by value because it can run after transition has returned.
            // visible is the value from the start, so each will-call is matched by its did-call
            // even if visibility has changed since.
            if (!visible)
                return;
            if (from)
                from->appearanceDid(false, animated);
            if (to)
                to->appearanceDid(true, animated);
        });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
    // Null and a controller already in the stack are ignored: a controller can stand in it only
    // once.
    if (!controller)
        return;
    const auto& stack = childViewControllers();
    if (std::find(stack.begin(), stack.end(), controller) != stack.end())
        return;
    auto alive = keepAlive(*this);
    // Read before the child is added, since the new controller is the top from then on.
    auto from = topViewController();
    addChildViewController(controller);
    hook(*controller);
    bottomBarRuleChanged();
    transition(from, controller, animated, true);
    refreshBar();
}

// The root is never popped: with one controller or none the result is null.
std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.size() <= 1)
        return nullptr;
    auto alive = keepAlive(*this);
    // stack is a reference, so after this its last entry is the screen beneath. from keeps the
    // popped one alive through the transition, and finishDetach follows once its view has been
    // taken out.
    auto from = detachChild(*stack.back());
    unhook(*from);
    bottomBarRuleChanged();
    transition(from, topViewController(), animated, false);
    refreshBar();
    finishDetach(from);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController& target, bool animated) {
    const auto& stack = childViewControllers();
    auto it =
        std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == &target; });
    // A target that is not in the stack, or is already the top, changes nothing.
    if (it == stack.end() || it + 1 == stack.end())
        return {};
    auto alive = keepAlive(*this);
    // Copied before detaching, which changes the stack and makes the iterator invalid. From A, B,
    // C, D, popping to B gives C, D in that order. Only D, the old top, takes part in the
    // transition.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    for (auto& c : popped) {
        detachChild(*c);
        unhook(*c);
    }
    bottomBarRuleChanged();
    transition(popped.back(), topViewController(), animated, false);
    refreshBar();
    for (auto& c : popped)
        finishDetach(c);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
    const auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    return popToViewController(*stack.front(), animated);
}

void NavigationController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated) {
    auto alive = keepAlive(*this);
    auto from = topViewController();
    // A new top that was not in the stack comes in as a push; one that was, as a pop.
    const auto& before = childViewControllers();
    // Decided before any child is detached, because before refers to the live list. With A, B, C
    // in place, a list ending in B moves as a pop and one ending in a new D as a push.
    bool forward = controllers.empty() ||
                   std::find(before.begin(), before.end(), controllers.back()) == before.end();
    std::vector<std::shared_ptr<ViewController>> gone;
    // The loop walks a copy, as detachChild changes the list underneath.
    for (const auto& c : std::vector<std::shared_ptr<ViewController>>(childViewControllers()))
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            detachChild(*c);
            unhook(*c);
            gone.push_back(c);
        }
    for (const auto& c : controllers) {
        if (!c)
            continue;
        // Controllers that stay are not added again; hooking them again just sets the same kind of
        // handler.
        if (c->parentViewController() != this)
            addChildViewController(c);
        hook(*c);
    }
    // New children were added after the kept ones, so the given order is put in place before the
    // top is read below.
    reorderChildren(controllers);
    bottomBarRuleChanged();
    transition(from, topViewController(), animated, forward);
    refreshBar();
    for (auto& c : gone)
        finishDetach(c);
}

// The second argument is unused: the bar appears or goes at once, and layoutContent gives the top
// screen the changed room.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    if (bar_->isHidden() == hidden)
        return;
    bar_->setHidden(hidden);
    layoutContent();
}

}  // namespace kit
