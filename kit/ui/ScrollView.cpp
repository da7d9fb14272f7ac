/*
 * Keeps the scroll position as the bounds origin and reports scrolling to the delegate, then to
 * the observers. Offset changes made here, by code, a drag or settling, go through
 * setContentOffset(Point), which ends in didScroll. Both forms of drag lead to dragAndLift, which
 * runs begin, move, lift and settling in one call. The limits are worked out afresh from content
 * size, insets and bounds when asked for, so a callback can shift them in mid-drag.
 */
#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "kit/base/Lifetime.h"
#include "kit/base/RunLoop.h"

namespace kit {

namespace {
// How long the content takes to come to rest after a lift, on a page or elsewhere.
constexpr double kPageSeconds = 0.3;
constexpr double kSettleSeconds = 0.5;
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    notify(Event::ContentSizeChanged);
}

Point ScrollView::minContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

// With content 1000 high, a bottom inset of 65 and a view 500 high, the end is 565; content 100
// high gives -335, which is raised to the start. The maximum is thus never below the minimum, as
// std::clamp requires in clamped().
Point ScrollView::maxContentOffset() const {
    Point lo = minContentOffset();
    double x = contentSize_.width + contentInset_.right - bounds().width();
    double y = contentSize_.height + contentInset_.bottom - bounds().height();
    return {std::max(lo.x, x), std::max(lo.y, y)};
}

Point ScrollView::clamped(Point p) const {
    Point lo = minContentOffset(), hi = maxContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

// Does not clamp, since a bouncing drag must be able to pass the ends. An unchanged offset returns
// early and tells nobody.
void ScrollView::setContentOffset(Point offset) {
    if (offset == contentOffset())
        return;
    Rect b = bounds();
    b.origin = offset;
    View::setBounds(b);
    setNeedsLayout();
    didScroll();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // A weak reference lets the view go before the animation ends; the delegate is then not told.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kScrollSeconds, [&] { setContentOffset(offset); },
        [weak](bool) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self)
                return;
            if (auto d = self->delegate())
                d->scrollViewDidEndScrollingAnimation(*self);
        });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point o = contentOffset();
    Size s = bounds().size;
    // The near edge is tested last, so it wins for a rect larger than the view: at offset 0 in a
    // view 100 high, a rect from 50 to 250 gives 150, then 50.
    if (rect.maxY() > o.y + s.height)
        o.y = rect.maxY() - s.height;
    if (rect.y() < o.y)
        o.y = rect.y();
    if (rect.maxX() > o.x + s.width)
        o.x = rect.maxX() - s.width;
    if (rect.x() < o.x)
        o.x = rect.x();
    setContentOffset(clamped(o), animated);
}

void ScrollView::didScroll() {
    // A delegate may drop the last reference to the view while the observers are still to be told.
    auto alive = keepAlive(*this);
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
    notify(Event::DidScroll);
}

void ScrollView::drag(Point translation, bool fling) {
    dragAndLift(translation, fling, {});
}

void ScrollView::drag(Point translation, Point velocity) {
    // Speed is taken over both axes, but paging tests each axis alone: (200, 200) is about 283 and
    // counts as a flick, yet turns no page.
    bool flick = std::hypot(velocity.x, velocity.y) > kFlickSpeed;
    dragAndLift(translation, flick, flick ? velocity : Point{});
}

void ScrollView::dragAndLift(Point translation, bool fling, Point velocity) {
    if (!scrollEnabled_)
        return;
    auto alive = keepAlive(*this);
    dragging_ = true;
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
    notify(Event::WillBeginDragging);

    Point start = contentOffset();
    Point target{start.x - translation.x, start.y - translation.y};
    Point hi = maxContentOffset(), lo = minContentOffset();
    bool movesX = hi.x > lo.x || alwaysBounceHorizontal_;
    bool movesY = hi.y > lo.y || alwaysBounceVertical_;
    if (!movesX)
        target.x = start.x;
    if (!movesY)
        target.y = start.y;
    if (!bounces_)
        target = clamped(target);
    setContentOffset(target);
    dragging_ = false;

    // The content coasts on against the finger's last movement.
    Point coasted{target.x - velocity.x * kCoastSeconds, target.y - velocity.y * kCoastSeconds};
    if (!movesX)
        coasted.x = start.x;
    if (!movesY)
        coasted.y = start.y;
    Point rest = clamped(coasted);
    if (paging_) {
        double w = bounds().width(), h = bounds().height();
        // Pages lie at multiples of the view's size; the end of the content is a page too. A
        // flick turns one page from where the drag started, in its direction.
        auto page = [](double t, double size, double lo, double hi, double from, double v) {
            if (std::abs(v) > kFlickSpeed) {
                // Counted from where the drag began, not where it ended: with pages of 320, a drag
                // from 320 at velocity -600 goes to 640, however far the finger moved, if the
                // content reaches that far.
                double here = std::round(from / size) * size;
                return std::clamp(v < 0 ? here + size : here - size, lo, hi);
            }
            double r = std::clamp(std::round(t / size) * size, lo, hi);
            // With pages of 320 and an end at 800, a drag to 700 rests at 640, but one to 750 is
            // nearer the end and rests at 800.
            return std::abs(hi - t) < std::abs(r - t) ? hi : r;
        };
        if (w > 0)
            rest.x = page(target.x, w, lo.x, hi.x, start.x, movesX ? velocity.x : 0);
        if (h > 0)
            rest.y = page(target.y, h, lo.y, hi.y, start.y, movesY ? velocity.y : 0);
    }
    // A paging view always settles on its page; others settle after a fling or a pull past an end.
    bool decelerate = fling || paging_ || rest != target;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, decelerate);
    notify(Event::DidEndDragging);
    if (!decelerate)
        return;
    decelerating_ = true;
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    // A footer that started refreshing at the lift may have changed the insets: rest inside them.
    if (!paging_)
        rest = clamped(coasted);
    // No completion is passed, so the end is reported as soon as this call returns, even if a
    // window is still drawing the motion.
    View::animate(paging_ ? kPageSeconds : kSettleSeconds, [&] { setContentOffset(rest); });
    decelerating_ = false;
    if (auto d = delegate())
        d->scrollViewDidEndDecelerating(*this);
    notify(Event::DidEndDecelerating);
}

uint64_t ScrollView::addObserver(Observer observer) {
    uint64_t id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void ScrollView::removeObserver(uint64_t id) {
    std::erase_if(observers_, [&](const auto& o) { return o.first == id; });
}

void ScrollView::notify(Event e) {
    // A copy is walked because an observer may add or remove observers while it is called. The
    // check against the live list skips one removed earlier in this event.
    auto list = observers_;
    for (auto& observer : list) {
        const uint64_t id = observer.first;
        bool still = std::any_of(observers_.begin(), observers_.end(),
                                 [&](const auto& o) { return o.first == id; });
        if (still)
            observer.second(*this, e);
    }
}

}  // namespace kit
