/*
 * Keeps a tree of rectangles and does the work that follows from changing it: resizing, layout,
 * hit testing, drawing and text focus. A new size runs through resizeSubviews(), which adjusts the
 * children by their masks and then marks the view. Marks climb to the root, and one posted task
 * follows them down again through layoutIfNeeded(). Adding and removing go through attach() and
 * detachFromSuperview(), which keep subviews_ and superview_ in agreement before the moved subtree
 * learns of its new window. Several loops walk a copy of subviews_, because the overridable code
 * they call may edit the tree.
 */
#include "kit/ui/View.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "kit/base/Lifetime.h"
#include "kit/base/Log.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// The pending layout pass. The task owns the token; when the task runs or is dropped (a reset
// of the run loop), the token goes and the next request posts a new pass.
std::weak_ptr<int>& pendingPass() {
    static std::weak_ptr<int> token;
    return token;
}

void scheduleLayoutPass() {
    // A live token means a pass is still queued, so many marks in one turn post a single task.
    if (!pendingPass().expired())
        return;
    auto token = std::make_shared<int>(0);
    pendingPass() = token;
    RunLoop::main().post([token] { View::layoutAllWindows(); });
}

// Shares `delta` among the flexible parts of one axis in proportion to their sizes (equally
// when they are all zero). Returns the new origin and length.
void resizeAxis(bool flexLead, bool flexLength, bool flexTrail, double parentOld, double delta,
                double& origin, double& length) {
    if (delta == 0)
        return;
    // With origin 20 and length 60 in a parent of 100, trail is 20. If the parent grows by 40 and
    // the length and trailing margin flex, the length gains 40 * 60 / 80 = 30. The trailing
    // margin's 10 is not returned; it is simply the room left over.
    double lead = origin, trail = parentOld - origin - length;
    double total = (flexLead ? lead : 0) + (flexLength ? length : 0) + (flexTrail ? trail : 0);
    int count = flexLead + flexLength + flexTrail;
    if (count == 0)
        return;
    auto share = [&](bool flex, double part) {
        if (!flex)
            return 0.0;
        // The total can also be negative, when a child overhangs its parent. Proportions mean
        // nothing then, so the change is split evenly.
        return total > 0 ? delta * part / total : delta / count;
    };
    double dLead = share(flexLead, lead);
    double dLength = share(flexLength, length);
    origin += dLead;
    length += dLength;
}

std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && out ? out : name;
    // __cxa_demangle allocates its result with malloc, so the caller frees it; free() accepts the
    // null left by a failure.
    std::free(out);
    return text;
}

}  // namespace

View::View(const Rect& frame) : origin_(frame.origin), bounds_({0, 0}, frame.size) {}

View::~View() {
    // Children and recognisers may have other owners and outlive this view, so their raw pointers
    // back to it must be cleared.
    for (auto& child : subviews_)
        child->superview_ = nullptr;
    for (auto& r : recognizers_)
        r->setView(nullptr);
}

void View::setFrame(const Rect& frame) {
    // Announced first, while the old geometry can still be read from the view.
    Animator::willChange(*this);
    origin_ = frame.origin;
    // A pure move ends here: subviews are placed relative to this view's bounds, so they need no
    // resizing or layout.
    if (frame.size == bounds_.size)
        return;
    Size old = bounds_.size;
    bounds_.size = frame.size;
    resizeSubviews(old);
}

void View::setBounds(const Rect& bounds) {
    Animator::willChange(*this);
    // Taken before the size changes. A 100 x 100 view at (0, 0) given 50 x 50 bounds ends up at
    // (25, 25). A new bounds origin alone, as in scrolling, resizes nothing.
    Point c = center();
    Size old = bounds_.size;
    bounds_ = bounds;
    origin_ = {c.x - bounds.size.width / 2, c.y - bounds.size.height / 2};
    if (old != bounds.size)
        resizeSubviews(old);
}

Point View::center() const {
    return {origin_.x + bounds_.size.width / 2, origin_.y + bounds_.size.height / 2};
}

void View::setCenter(Point c) {
    Animator::willChange(*this);
    origin_ = {c.x - bounds_.size.width / 2, c.y - bounds_.size.height / 2};
}

void View::resizeSubviews(Size oldSize) {
    displayValid_ = false;
    if (autoresizesSubviews_) {
        double dw = bounds_.size.width - oldSize.width;
        double dh = bounds_.size.height - oldSize.height;
        auto kids = subviews_;
        for (auto& child : kids) {
            unsigned m = child->autoresizingMask_;
            if (m == FlexibleNone)
                continue;
            Rect f = child->frame();
            double x = f.x(), w = f.width(), y = f.y(), h = f.height();
            resizeAxis(m & FlexibleLeftMargin, m & FlexibleWidth, m & FlexibleRightMargin,
                       oldSize.width, dw, x, w);
            resizeAxis(m & FlexibleTopMargin, m & FlexibleHeight, m & FlexibleBottomMargin,
                       oldSize.height, dh, y, h);
            child->setFrame({x, y, w, h});
        }
    }
    boundsSizeChanged(oldSize);
    setNeedsLayout();
}

Window* View::window() const {
    const View* v = this;
    while (v->superview_)
        v = v->superview_;
    // The root decides: the cast gives null for a tree whose top is not a window.
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::attach(std::shared_ptr<View> view, size_t index) {
    // Refusing an ancestor keeps cycles out of the tree; with one, the walks up superview_ would
    // not end and the views would own each other.
    if (!view || view.get() == this || isDescendantOf(*view))
        return;
    // Read while the path to the old root still exists; notifyWindowChange() compares against it
    // later.
    Window* oldWindow = view->window();
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t at = it - subviews_.begin();
        subviews_.erase(it);
        // The erase moved later siblings down one place. Moving a to index 2 in [a, b, c] must
        // insert at 1 to give [b, a, c].
        if (index > at)
            --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        return;
    }
    // The bare detach runs no hooks, so a move between parents gives one didMoveToSuperview(), and
    // within one window the first responder is left alone.
    if (view->superview_)
        view->detachFromSuperview();
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    // Marks made while the view was detached could not reach these ancestors, so they are carried
    // up now; otherwise the pass would not find the subtree.
    if (view->needsLayout_ || view->subtreeNeedsLayout_)
        view->markSubtreeForLayout();
    view->didMoveToSuperview();
    view->notifyWindowChange(oldWindow);
}

void View::addSubview(std::shared_ptr<View> view) {
    attach(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
    attach(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View& sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &sibling; });
    // An unknown sibling means the end of the list, which is the front.
    attach(std::move(view), it == subviews_.end() ? subviews_.size() : it - subviews_.begin());
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View& sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &sibling; });
    attach(std::move(view), it == subviews_.end() ? subviews_.size() : it - subviews_.begin() + 1);
}

void View::detachFromSuperview() {
    View* parent = superview_;
    if (!parent)
        return;
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](const auto& v) { return v.get() == this; });
    superview_ = nullptr;
    if (it != parent->subviews_.end())
        parent->subviews_.erase(it);  // the caller holds this view alive
}

void View::removeFromSuperview() {
    if (!superview_)
        return;
    auto alive = keepAlive(*this);
    Window* oldWindow = window();
    detachFromSuperview();
    didMoveToSuperview();
    notifyWindowChange(oldWindow);
    // A view that removes itself (from its own action, say) must outlive the call: when
    // nothing else holds it, it is released at the next turn of the run loop.
    if (alive.use_count() == 1)
        RunLoop::main().releaseLater(std::move(alive));
}

void View::notifyWindowChange(Window* oldWindow) {
    Window* now = window();
    // A move within one window stops here, and the descendants hear nothing of it.
    if (now == oldWindow)
        return;
    // The old window lets go of a responder in this subtree before any didMoveToWindow() hook
    // runs.
    if (oldWindow)
        oldWindow->forgetResponderIfInside(*this);
    didMoveToWindow();
    auto kids = subviews_;
    for (auto& child : kids)
        child->notifyWindowChange(oldWindow);
}

// Reordering keeps the same superview and window, so no hooks run and no layout is requested.
void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end())
        return;
    auto moved = std::move(*it);
    subviews_.erase(it);
    subviews_.push_back(std::move(moved));
}

void View::sendSubviewToBack(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end())
        return;
    auto moved = std::move(*it);
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(moved));
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == &ancestor)
            return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Untagged views carry 0, so a search for 0 stops at the first of them. weak_from_this() gives
    // null, where shared_from_this() would throw, if no shared_ptr owns the view.
    if (tag_ == tag)
        return weak_from_this().lock();
    for (auto& child : subviews_)
        if (auto found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

bool View::isShownInWindow() const {
    const View* v = this;
    for (; v; v = v->superview_) {
        if (v->hidden_ || v->alpha_ < 0.01)
            return false;
        // Stops with v at the root, not past it, so that the cast below can test it.
        if (!v->superview_)
            break;
    }
    return dynamic_cast<const Window*>(v) != nullptr;
}

Point View::convertPoint(Point p, const View* to) const {
    // Up to the root, then down into `to`.
    Point q = p;
    for (const View* v = this; v->superview_; v = v->superview_) {
        // From bounds to superview coordinates: with the frame at (20, 30) and the bounds origin
        // at (0, 100), the point (5, 110) becomes (25, 40). The root's own origin is not applied.
        q = {q.x - v->bounds_.origin.x + v->origin_.x, q.y - v->bounds_.origin.y + v->origin_.y};
    }
    if (!to)
        return q;
    return to->convertPointFrom(q, nullptr);
}

Point View::convertPointFrom(Point p, const View* from) const {
    Point rootPoint = from ? from->convertPoint(p, nullptr) : p;
    // Root point -> this view: subtract each ancestor step.
    std::vector<const View*> chain;
    for (const View* v = this; v->superview_; v = v->superview_)
        chain.push_back(v);
    Point q = rootPoint;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const View* v = *it;
        // Undoes the step in convertPoint(): with the same view, (25, 40) becomes (5, 110) again.
        q = {q.x - v->origin_.x + v->bounds_.origin.x, q.y - v->origin_.y + v->bounds_.origin.y};
    }
    return q;
}

Rect View::convertRect(const Rect& r, const View* to) const {
    // The tree has offsets but no scaling or rotation, so the size carries over unchanged.
    return {convertPoint(r.origin, to), r.size};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    return {convertPointFrom(r.origin, from), r.size};
}

bool View::pointInside(Point p) const {
    return bounds_.contains(p);
}

std::shared_ptr<View> View::hitTest(Point p) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01)
        return nullptr;
    // This ends the search for the whole subtree: a subview reaching outside the area accepted by
    // pointInside() is not hit there.
    if (!pointInside(p))
        return nullptr;
    auto kids = subviews_;
    // The last subview is the front one, so it gets the first chance at the point.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const View& c = **it;
        Point q{p.x - c.origin_.x + c.bounds_.origin.x, p.y - c.origin_.y + c.bounds_.origin.y};
        if (auto hit = (*it)->hitTest(q))
            return hit;
    }
    // Throws std::bad_weak_ptr if no shared_ptr owns the view.
    return shared_from_this();
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer)
        return;
    // A recogniser belongs to one view at a time. The parameter, taken by value, keeps it alive
    // while the old view lets go of it.
    if (View* old = recognizer->view(); old && old != this)
        old->removeGestureRecognizer(*recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end())
        return;
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end())
        return;
    (*it)->setView(nullptr);
    // Comes last, as it may release the recogniser's final owner.
    recognizers_.erase(it);
}

bool View::swiped(Point, unsigned) {
    return false;
}

bool View::tapped(Point) {
    return false;
}

void View::markSubtreeForLayout() {
    // Stops at the first marked ancestor, relying on those above it being marked too; this is why
    // attach() must pass marks on to a new parent.
    for (View* p = superview_; p && !p->subtreeNeedsLayout_; p = p->superview_)
        p->subtreeNeedsLayout_ = true;
    scheduleLayoutPass();
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    markSubtreeForLayout();
}

void View::layoutIfNeeded() {
    auto alive = keepAlive(*this);
    if (needsLayout_) {
        // Cleared before the call, so a request made during layoutSubviews() survives for a later
        // round.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Tested after layoutSubviews(), because resizing children there sets this flag and they can
    // then be laid out in the same call.
    if (!subtreeNeedsLayout_)
        return;
    subtreeNeedsLayout_ = false;
    // One child's layout may remove another, so the superview check below skips views that have
    // left since the copy was made.
    auto kids = subviews_;
    for (auto& child : kids)
        if (child->superview_ == this && (child->needsLayout_ || child->subtreeNeedsLayout_))
            child->layoutIfNeeded();
}

void View::layoutAllWindows() {
    // A layout that marks views for layout again would loop: a few rounds, then the rest waits
    // for the next pass.
    constexpr int kMaxRounds = 4;
    for (int round = 0; round < kMaxRounds; ++round) {
        bool any = false;
        for (Window* w : Window::allWindows()) {
            if (w->needsLayout_ || w->subtreeNeedsLayout_) {
                any = true;
                w->layoutIfNeeded();
            }
        }
        if (!any)
            return;
    }
    for (Window* w : Window::allWindows()) {
        if (w->needsLayout_ || w->subtreeNeedsLayout_) {
            Log::debug("View",
                       "layout still pending after " + std::to_string(kMaxRounds) + " rounds");
            return;
        }
    }
}

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    setFrame({origin_, s});
}

const DisplayList& View::displayList() {
    if (!displayValid_) {
        displayList_.clear();
        draw(displayList_);
        displayValid_ = true;
    }
    // The reference is to the cached list, which a later call may clear and fill again.
    return displayList_;
}

bool View::becomeFirstResponder() {
    Window* w = window();
    if (!w || !canBecomeFirstResponder())
        return false;
    if (isFirstResponder())
        return true;
    auto alive = keepAlive(*this);  // the delegate and the resigning responder run outside code
    // This view is asked before the current responder resigns, so a refusal here leaves that one
    // undisturbed.
    if (!shouldBeginEditing())
        return false;
    if (View* current = w->firstResponder(); current && !current->resignFirstResponder())
        return false;
    // The window is looked up again because the calls above may have moved this view or taken it
    // out of the tree; for the same reason the result is read back, not assumed.
    if (Window* now = window())
        now->setFirstResponder(this);
    return isFirstResponder();
}

bool View::resignFirstResponder() {
    // Having nothing to give up counts as success.
    if (!isFirstResponder())
        return true;
    auto alive = keepAlive(*this);
    if (!shouldEndEditing())
        return false;
    if (Window* w = window())
        w->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

bool View::endEditing(bool force) {
    Window* w = window();
    if (!w)
        return true;
    View* fr = w->firstResponder();
    // A responder elsewhere in the window is left alone, and the answer is still true because none
    // is inside this view.
    if (!fr || !fr->isDescendantOf(*this))
        return true;
    if (force) {
        w->forceResign();
        return true;
    }
    return fr->resignFirstResponder();
}

void View::animate(double duration, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    Animator::shared().animate(duration, changes, std::move(completion));
}

std::string View::describeSelf() const {
    char buf[160];
    Rect f = frame();
    std::snprintf(buf, sizeof buf, " (%g %g; %g %g)", f.x(), f.y(), f.width(), f.height());
    // typeid on the object gives its dynamic type, so a subclass shows its own name without
    // overriding this.
    std::string text = demangle(typeid(*this).name()) + buf;
    if (tag_)
        text += " tag=" + std::to_string(tag_);
    if (hidden_)
        text += " hidden";
    return text;
}

std::string View::describeTree() const {
    std::string out;
    // A std::function, since the lambda has to call itself by name. Each level indents by two
    // spaces, so a grandchild gets four.
    std::function<void(const View&, int)> walk = [&](const View& v, int depth) {
        out += std::string(depth * 2, ' ') + v.describeSelf() + "\n";
        for (auto& c : v.subviews_)
            walk(*c, depth + 1);
    };
    walk(*this, 0);
    return out;
}

}  // namespace kit
