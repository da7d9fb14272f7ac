/*
 * Keeps the process-wide list of windows and the one key window, and gives each window its root
 * controller, its first responder and its touches. Construction adds a window to the list;
 * destruction takes it out of the list and, if it was key, out of the key slot. Showing or hiding
 * a window, or replacing the root of a visible one, sends the controllers paired will and did
 * appearance calls. Taps and swipes first lay out the views, then hit-test and walk from the view
 * found up through its superviews.
 */
#include "kit/ui/Window.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Control.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/ViewController.h"

namespace kit {

namespace {

std::vector<Window*>& windows() {
    static std::vector<Window*> all;
    return all;
}

Window*& keyWindowSlot() {
    static Window* key = nullptr;
    return key;
}

}  // namespace

Window::Window(const Rect& frame) : View(frame) {
    View::setHidden(true);
    windows().push_back(this);
}

Window::~Window() {
    Keyboard::windowGone(*this);
    std::erase(windows(), this);
    if (keyWindowSlot() == this)
        keyWindowSlot() = nullptr;
}

const std::vector<Window*>& Window::allWindows() {
    return windows();
}

Window* Window::keyWindow() {
    return keyWindowSlot();
}

void Window::resetKeyWindow() {
    keyWindowSlot() = nullptr;
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    if (root == root_)
        return;
    // Holds the old controller past the assignment to root_, which may drop the last other
    // reference, so its final appearance call below still has an object.
    auto old = root_;
    bool visible = !isHidden();
    std::shared_ptr<View> view = root ? root->view() : nullptr;  // loaded before any callback
    if (old) {
        if (visible)
            old->appearanceWill(false, false);
        old->willLeaveWindow();
        if (old->isViewLoaded() && old->view()->superview() == this)
            old->view()->removeFromSuperview();
    }
    root_ = root;
    if (root) {
        view->setFrame(bounds());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        insertSubview(view, 0);
        if (visible)
            root->appearanceWill(true, false);
    }
    if (old && visible)
        old->appearanceDid(false, false);
    if (root && visible)
        root->appearanceDid(true, false);
}

void Window::makeKeyAndVisible() {
    // Set first, so keyWindow() already answers this window when setHidden lets the root appear.
    keyWindowSlot() = this;
    setHidden(false);
}

void Window::setHidden(bool hidden) {
    bool was = isHidden();
    View::setHidden(hidden);
    // Only a real change reaches the root: a second makeKeyAndVisible() finds was and hidden both
    // false and sends nothing.
    if (was == hidden || !root_)
        return;
    auto root = root_;
    root->appearanceWill(!hidden, false);
    root->appearanceDid(!hidden, false);
}

View* Window::firstResponder() const {
    auto fr = firstResponder_.lock();
    // The weak reference is not cleared when the view leaves this window, so membership is checked
    // at each read.
    if (!fr || fr->window() != this)
        return nullptr;
    return fr.get();
}

void Window::setFirstResponder(View* view) {
    auto old = firstResponder_.lock();
    if (old.get() == view)
        return;
    // Cleared before the old view is told, so a callback that asks firstResponder() gets null
    // rather than the view that is ending.
    firstResponder_.reset();
    if (old)
        old->firstResponderEnded();
    if (view) {
        firstResponder_ = view->weak_from_this();
        view->firstResponderBegan();
    }
    // The callbacks above may have moved the first responder on: the keyboard follows where it
    // ended.
    Keyboard::firstResponderChanged(*this, firstResponder());
}

void Window::forgetResponderIfInside(const View& view) {
    auto fr = firstResponder_.lock();
    if (fr && fr->isDescendantOf(view))
        setFirstResponder(nullptr);
}

void Window::forceResign() {
    setFirstResponder(nullptr);
}

bool Window::tap(Point p) {
    if (isHidden() || AlertView::isOneShown())
        return false;
    View::layoutAllWindows();
    // The keyboard takes the taps over it; the views under it get none.
    if (auto keys = Keyboard::shownOver(*this); keys && keys->frame().contains(p))
        return keys->tapped({p.x - keys->frame().x(), p.y - keys->frame().y()});
    auto hit = hitTest(p);
    if (!hit)
        return false;
    std::vector<std::shared_ptr<View>> chain;
    for (View* v = hit.get(); v; v = v->superview())
        chain.push_back(keepAlive(*v));  // actions may take views out of the tree
    // The nearest control or enabled tap recogniser wins over any view's own tapped(), even a
    // deeper one's: a cell inside a view with such a recogniser is not selected, because the
    // second loop is never reached.
    for (auto& v : chain) {
        if (!v)
            continue;
        if (auto* control = dynamic_cast<Control*>(v.get())) {
            if (!control->isEnabled())
                return false;
            return control->tapped(v->convertPointFrom(p, nullptr));
        }
        for (const auto& r : v->gestureRecognizers())
            if (dynamic_cast<TapGestureRecognizer*>(r.get()) && r->isEnabled())
                return r->recognize(v->convertPointFrom(p, nullptr));
    }
    for (auto& v : chain)
        if (v && v->tapped(v->convertPointFrom(p, nullptr)))
            return true;
    return false;
}

bool Window::swipe(Point p, unsigned direction) {
    if (isHidden() || AlertView::isOneShown())
        return false;
    View::layoutAllWindows();
    if (Keyboard::covers(*this, p))
        return false;
    auto hit = hitTest(p);
    for (View* v = hit.get(); v; v = v->superview()) {
        // Unlike tap(), one pass does both: a view's recognisers and then its swiped() are tried
        // before its superview gets a turn. Directions are bit masks, so a recogniser set to 3
        // matches a swipe of 1 or 2.
        for (const auto& r : v->gestureRecognizers()) {
            auto* swipe = dynamic_cast<SwipeGestureRecognizer*>(r.get());
            if (swipe && swipe->isEnabled() && (swipe->direction() & direction))
                return r->recognize(v->convertPointFrom(p, nullptr));
        }
        if (v->swiped(v->convertPointFrom(p, nullptr), direction))
            return true;
    }
    return false;
}

}  // namespace kit
