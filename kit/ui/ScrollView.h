// ScrollView: a view whose content is larger than itself, moved by the content offset.
//
// The bounds origin is the content offset: subviews sit in content coordinates. Setting the
// offset (by code or by a drag) tells the delegate scrollViewDidScroll. A user drag (drag(), used
// by the Driver) tells scrollViewWillBeginDragging, moves the offset (past the ends only when the
// view bounces), tells scrollViewDidEndDragging, and when the content must come to rest
// elsewhere (a page boundary, back inside the ends, or after a fling) tells
// scrollViewWillBeginDecelerating, moves there and tells scrollViewDidEndDecelerating. Headless
// nothing takes time: the whole drag happens in the call.
//
// The delegate is held without owning it. Parts of the kit that follow scrolling without being
// the delegate (the pull-up footer) add observers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
public:
    enum class Event {
        DidScroll,
        WillBeginDragging,
        DidEndDragging,
        DidEndDecelerating,
        ContentSizeChanged
    };
    using Observer = std::function<void(ScrollView&, Event)>;

    explicit ScrollView(const Rect& frame = {});

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: the offset is set at once and scrollViewDidEndScrollingAnimation follows on the
    // run loop (where animations play in time: drawn scrolling over kScrollSeconds, and the
    // delegate told at the end).
    void setContentOffset(Point offset, bool animated);
    static constexpr double kScrollSeconds = 0.3;
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }
    // The offsets the content rests between (with the insets): from (-left, -top) to the end of
    // the content less the view's size (never less than the start).
    Point minContentOffset() const;
    Point maxContentOffset() const;
    // Moves the least distance that shows `rect` (content coordinates) whole.
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool on) { paging_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // A user drag: the finger moves by `translation` (the content follows it, so the offset moves
    // the other way) and lifts; `fling` lets the content decelerate after the lift. Paging views
    // come to rest on the nearest page (a multiple of the view's size, or the end of the content).
    // Nothing happens when scrolling is off. The move to the resting place is an animation
    // (View::animate), so a window that plays animations in time shows the content settle.
    void drag(Point translation, bool fling = false);
    // A drag whose finger was still moving at `velocity` (points a second, the finger's
    // direction) when it lifted. Faster than kFlickSpeed it is a flick: a paging view turns to
    // the page next to the one the drag started on, in the direction of the flick; other views
    // coast on by kCoastSeconds of that speed, stopping at the content's ends. Slower, it is
    // drag(translation).
    void drag(Point translation, Point velocity);
    static constexpr double kFlickSpeed = 250;
    static constexpr double kCoastSeconds = 0.4;

    uint64_t addObserver(Observer observer);
    void removeObserver(uint64_t id);

protected:
    void notify(Event e);

private:
    void didScroll();
    void dragAndLift(Point translation, bool fling, Point velocity);
    Point clamped(Point p) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::pair<uint64_t, Observer>> observers_;
    uint64_t nextObserver_ = 1;
};

}  // namespace kit
