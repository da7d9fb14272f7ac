// View: a rectangle of the headless view tree, with its subviews.
//
// Geometry is exact, in points: frame in the superview's bounds coordinates, bounds in the
// view's own (a scroll view's bounds origin is its content offset). When a view's size
// changes, its subviews are resized at once by their autoresizing masks (extra room shared among
// the flexible parts in proportion to their sizes), and the view is marked for layout:
// layoutSubviews() runs in the next layout pass (a task on the main run loop over every window),
// or earlier when someone calls layoutIfNeeded().
//
// Ownership: a view owns its subviews (shared_ptr) and knows its superview without owning it.
// Views are made with std::make_shared; a view may be added to another in its constructor.
// Everything is main-thread only.
//
// Custom drawing: a subclass overrides draw() to record paths into a DisplayList; displayList()
// runs it when the view was marked with setNeedsDisplay() (or resized) and keeps the result.
// Touches: hitTest() finds the deepest view that takes a touch at a point; tapped() is what a
// view does with a tap no control or tap recogniser took (see kit::testing::Driver).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Animator.h"
#include "kit/ui/Color.h"
#include "kit/ui/DisplayList.h"
#include "kit/ui/Geometry.h"

namespace kit {

class GestureRecognizer;
class Window;

class View : public std::enable_shared_from_this<View> {
public:
    // Autoresizing mask bits.
    enum : unsigned {
        FlexibleNone = 0,
        FlexibleLeftMargin = 1 << 0,
        FlexibleWidth = 1 << 1,
        FlexibleRightMargin = 1 << 2,
        FlexibleTopMargin = 1 << 3,
        FlexibleHeight = 1 << 4,
        FlexibleBottomMargin = 1 << 5,
    };

    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    Rect frame() const { return {origin_, bounds_.size}; }
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);  // keeps the centre
    Point center() const;
    void setCenter(Point c);
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // Appearance (the renderer reads these; corner radius and border are the layer's).
    const Color& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) {
        Animator::willChange(*this);
        alpha_ = a;
    }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool on) { clipsToBounds_ = on; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c) { borderColor_ = c; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }

    // The tree. Adding a view that has a superview moves it; adding a view to itself or to one
    // of its own subviews does nothing.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    Window* window() const;
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);
    void insertSubviewBelow(std::shared_ptr<View> view, const View& sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    bool isDescendantOf(const View& ancestor) const;  // true for the view itself
    // The view itself or the first of its descendants (depth first) with that tag.
    std::shared_ptr<View> viewWithTag(int tag);
    // Whether the view and all its ancestors are shown (not hidden, alpha above 0.01) and it
    // lies in a window.
    bool isShownInWindow() const;

    // Coordinates. A null view means the window the view is in (or the tree's root).
    Point convertPoint(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRect(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;

    // Touches. hitTest takes a point in bounds coordinates; a hidden view, one that takes no
    // touches, or one with alpha below 0.01 is never hit, nor are its subviews.
    virtual std::shared_ptr<View> hitTest(Point p);
    virtual bool pointInside(Point p) const;
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }
    // A tap at `p` (bounds coordinates) that no control and no tap recogniser took; returns
    // true when the view acted on it. The default does nothing.
    virtual bool tapped(Point p);
    // A swipe at `p` (bounds coordinates) in `direction` (a SwipeGestureRecognizer direction)
    // that no swipe recogniser of this view took; returns true when the view acted on it. The
    // default does nothing.
    virtual bool swiped(Point p, unsigned direction);

    // Layout.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return bounds_.size.width ? bounds_.size : size; }
    void sizeToFit();

    // Drawing.
    virtual void draw(DisplayList& list) { (void)list; }
    void setNeedsDisplay() { displayValid_ = false; }
    const DisplayList& displayList();

    // First responder (text entry). Only a view in a window that can become first responder
    // does. The handshake, for every kind of view: becoming asks this view's delegate
    // (shouldBeginEditing), then asks the current first responder to resign, then the window
    // makes this view first responder; resigning asks the delegate (shouldEndEditing), then the
    // window lets go. A refusal at any step leaves everything as it was.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // Makes the first responder inside this view (or the view itself) resign; with `force` its
    // delegate cannot refuse. Returns true when no first responder is left inside.
    bool endEditing(bool force);

    // Hooks.
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

    // An animation (see Animator): `changes` runs now, so the model is at its end state at
    // once. Headless `completion` (with finished = true) runs on the main run loop after the
    // current task; in a window that plays animations in time the views are drawn moving over
    // `duration` seconds and `completion` runs when they have arrived.
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = nullptr);

    // This view as a shared_ptr of another of its types (nullptr when it is not one).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // An indented text of the tree below this view (class, frame, text, tag), for test output.
    std::string describeTree() const;
    virtual std::string describeSelf() const;

    // Runs the layout of every window now (what the run loop's layout pass does).
    static void layoutAllWindows();

protected:
    // Called after the size of the bounds changed (subviews already autoresized).
    virtual void boundsSizeChanged(Size oldSize) { (void)oldSize; }
    // The delegate's say in the first-responder handshake (true when there is no delegate).
    virtual bool shouldBeginEditing() { return true; }
    virtual bool shouldEndEditing() { return true; }
    // The window made this view first responder, or took that away.
    virtual void firstResponderBegan() {}
    virtual void firstResponderEnded() {}

private:
    void resizeSubviews(Size oldSize);
    void attach(std::shared_ptr<View> view, size_t index);
    void detachFromSuperview();
    void markSubtreeForLayout();
    void notifyWindowChange(Window* oldWindow);
    friend class Window;

    Point origin_;
    Rect bounds_;
    unsigned autoresizingMask_ = FlexibleNone;
    bool autoresizesSubviews_ = true;
    Color backgroundColor_ = Color::clear();
    double alpha_ = 1;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool needsLayout_ = false;
    bool subtreeNeedsLayout_ = false;
    bool displayValid_ = false;
    DisplayList displayList_;
};

}  // namespace kit
