/*
 * Builds a screen's view on demand, keeps the links between controllers and drives their
 * appearance callbacks. Strong pointers run downwards, from container to child and from presenter
 * to presented; the way back up is a raw pointer that must be cleared when the strong one goes.
 * Present and dismiss announce the change with appearanceWill, swap the views in the window, then
 * give the Animator a closing step that calls appearanceDid and posts the completion.
 */
#include "kit/ui/ViewController.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Animator.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// The completion is queued on the main run loop, not called in place; an empty function is
// dropped.
void postCompletion(std::function<void()> completion) {
    if (completion)
        RunLoop::main().post(std::move(completion));
}

}  // namespace

ViewController::ViewController() = default;

// Children and the presented controller can outlive this one through other shared_ptrs, so their
// raw back pointers are cleared before they dangle. The presented view is also taken out of its
// superview, which would otherwise go on showing it.
ViewController::~ViewController() {
    for (auto& c : children_)
        c->parent_ = nullptr;
    if (presented_) {
        presented_->presenting_ = nullptr;
        if (presented_->isViewLoaded())
            presented_->view_->removeFromSuperview();
    }
}

// A loadView() override may call view() itself; loading_ makes that inner call return whatever
// view_ holds so far, possibly null, where it would otherwise recurse without end.
std::shared_ptr<View> ViewController::view() {
    if (!view_ && !loading_) {
        auto alive = keepAlive(*this);
        loading_ = true;
        loadView();
        // An override that set no view gets the default one; the qualified call skips virtual
        // dispatch, so the override does not run again.
        if (!view_)
            ViewController::loadView();
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    view_ = std::move(view);
}

void ViewController::loadView() {
    auto v = std::make_shared<View>(Screen::applicationFrame());
    v->setBackgroundColor(Color::white());
    v->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(v);
}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_.setTitle(title);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return std::static_pointer_cast<NavigationController>(nav->weak_from_this().lock());
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(p))
            return std::static_pointer_cast<TabBarController>(tabs->weak_from_this().lock());
    return nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    insertChildViewController(std::move(child), children_.size());
}

void ViewController::insertChildViewController(std::shared_ptr<ViewController> child,
                                               size_t index) {
    if (!child || child.get() == this)
        return;
    if (child->parent_ == this)
        return;
    if (child->parent_)
        child->parent_->removeChildViewController(*child);
    // An index past the end appends: 9 with two children becomes 2.
    children_.insert(children_.begin() + std::min(index, children_.size()), child);
    child->parent_ = this;
}

void ViewController::removeChildViewController(const ViewController& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end())
        return;
    auto removed = std::move(*it);
    children_.erase(it);
    removed->parent_ = nullptr;
    RunLoop::main().releaseLater(std::move(removed));
}

std::shared_ptr<ViewController> ViewController::detachChild(const ViewController& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end())
        return nullptr;
    auto detached = std::move(*it);
    children_.erase(it);
    return detached;
}

void ViewController::finishDetach(const std::shared_ptr<ViewController>& child) {
    if (!child)
        return;
    // Between the two steps the child may have been given another parent or put back in the list;
    // its parent pointer is then left alone.
    if (child->parent_ == this &&
        std::find(children_.begin(), children_.end(), child) == children_.end())
        child->parent_ = nullptr;
    RunLoop::main().releaseLater(child);
}

void ViewController::reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order) {
    std::vector<std::shared_ptr<ViewController>> next;
    // Membership is judged by parent_, not by the present list, so a child detached but not yet
    // finished can be put back here. Nulls, strangers and repeats are skipped: B, null, A, B gives
    // B, A.
    for (const auto& c : order)
        if (c && c->parent_ == this && std::find(next.begin(), next.end(), c) == next.end())
            next.push_back(c);
    children_ = std::move(next);
}

// The state changes before the callback, so isAppearing() already gives the new answer inside it,
// and a repeated call returns without telling the children again. Turning round midway is allowed:
// Disappearing may go straight to Appearing.
void ViewController::appearanceWill(bool appearing, bool animated) {
    auto alive = keepAlive(*this);
    if (appearing) {
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared)
            return;
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared)
            return;
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (ViewController* c : visibleChildren())
        c->appearanceWill(appearing, animated);
}

// Completes only the change that appearanceWill began last. If a controller starts to appear and
// then to disappear before the first transition closes, the late appearing call finds Disappearing
// and does nothing.
void ViewController::appearanceDid(bool appearing, bool animated) {
    auto alive = keepAlive(*this);
    if (appearing) {
        if (appearance_ != Appearance::Appearing)
            return;
        appearance_ = Appearance::Appeared;
        viewDidAppear(animated);
    } else {
        if (appearance_ != Appearance::Disappearing)
            return;
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(animated);
    }
    for (ViewController* c : visibleChildren())
        c->appearanceDid(appearing, animated);
}

// Climbs to the outermost container, then follows the chain of presentations to its top: if that
// container presents A, and A presents B, the result is B.
ViewController* ViewController::presentationRoot() {
    ViewController* r = this;
    while (r->parent_)
        r = r->parent_;
    while (r->presented_)
        r = r->presented_.get();
    return r;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated, std::function<void()> completion) {
    if (!controller || controller.get() == this)
        return;
    ViewController* presenter = presentationRoot();
    auto alive = keepAlive(*presenter);
    Animator& animator = Animator::shared();
    animator.endTransitions();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    Window* w = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    // With no window the links alone are recorded: the new controller's view is not loaded and no
    // appearance callback runs here, yet the completion is still posted.
    if (!w) {
        postCompletion(std::move(completion));
        return;
    }
    auto v = controller->view();
    Rect place = w->bounds();
    v->setFrame(place);
    v->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // Read before appearanceWill, which turns it false, and kept for the closing step so that the
    // did-callbacks match the will-callbacks.
    bool visible = presenter->isAppearing();
    if (visible) {
        presenter->appearanceWill(false, animated);
        controller->appearanceWill(true, animated);
    }
    w->addSubview(v);
    // In time, the new screen rises from the bottom over the one it covers.
    bool rise = animated && visible && animator.playsInTime();
    std::vector<Animator::Departure> departing;
    if (rise)
        departing.push_back({presenter->view_, w->weak_from_this(), v, {}});
    presenter->view_->removeFromSuperview();
    // The rise starts one window height down: with bounds 480 high from y 0, the view is put at y
    // 480 and the animated block brings it back to 0.
    if (rise)
        v->setFrame(place.offsetBy(0, place.height()));
    auto shown = presenter->shared_from_this();
    // The animated block captures locals by reference, so it must run before this function
    // returns; the closing step may run later and therefore owns what it uses.
    animator.transition(
        rise, kPresentSeconds,
        [&] {
            if (rise)
                v->setFrame(place);
        },
        std::move(departing),
        [shown, controller, visible, animated, completion = std::move(completion)]() mutable {
            if (visible) {
                shown->appearanceDid(false, animated);
                controller->appearanceDid(true, animated);
            }
            postCompletion(std::move(completion));
        });
}

ViewController* ViewController::presentingViewController() const {
    for (const ViewController* v = this; v; v = v->parent_)
        if (v->presenting_)
            return v->presenting_;
    return nullptr;
}

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
    // What this controller presents goes first. If A presents B and B presents C, a call on B
    // removes C, and a call on C finds B through presenting_ and removes C too.
    ViewController* target = presented_ ? this : nullptr;
    for (ViewController* v = this; !target && v; v = v->parent_)
        if (v->presenting_)
            target = v->presenting_;
    if (!target) {
        postCompletion(std::move(completion));
        return;
    }
    auto alive = keepAlive(*target);
    Animator& animator = Animator::shared();
    animator.endTransitions();
    auto controller = target->presented_;
    // Screens stacked above the one leaving are taken down first, without animation. Such a
    // dismissal can put the covered view back in the window and make its controller appear, so the
    // window and the visible flag must be read after this loop.
    while (controller->presented_)
        controller->dismissViewControllerAnimated(false);
    Window* w = controller->isViewLoaded() ? controller->view_->window() : nullptr;
    bool visible = controller->isAppearing();
    if (visible) {
        controller->appearanceWill(false, animated);
        target->appearanceWill(true, animated);
    }
    // In time, the presented screen sinks to the bottom, uncovering the one below.
    bool sink = animated && visible && w && animator.playsInTime();
    std::vector<Animator::Departure> departing;
    if (w) {
        auto back = target->view();
        back->setFrame(w->bounds());
        // Placed under the departing view before that view is removed, so it takes over the same
        // position among the window's subviews.
        w->insertSubviewBelow(back, *controller->view_);
        if (sink)
            departing.push_back(
                {controller->view_, w->weak_from_this(), {}, {0, w->bounds().height()}});
        controller->view_->removeFromSuperview();
    }
    target->presented_.reset();
    controller->presenting_ = nullptr;
    RunLoop::main().releaseLater(controller);
    auto shown = target->shared_from_this();
    animator.transition(
        sink, kPresentSeconds, nullptr, std::move(departing),
        [shown, controller, visible, animated, completion = std::move(completion)]() mutable {
            if (visible) {
                controller->appearanceDid(false, animated);
                shown->appearanceDid(true, animated);
            }
            postCompletion(std::move(completion));
        });
}

void ViewController::willLeaveWindow() {
    if (!presented_)
        return;
    auto controller = presented_;
    // Goes to the end of the chain first, so the topmost screen disappears before those beneath
    // it. Unlike a dismissal, nothing is told to appear in its place.
    controller->willLeaveWindow();
    if (controller->isAppearing()) {
        controller->appearanceWill(false, false);
        controller->appearanceDid(false, false);
    }
    if (controller->isViewLoaded())
        controller->view_->removeFromSuperview();
    controller->presenting_ = nullptr;
    presented_.reset();
    RunLoop::main().releaseLater(controller);
}

}  // namespace kit
