// InputRouter: what a user's actions do to the key window, for the program's window and for
// its scripts alike.
//
// Taps go through the window's tap routing; while an alert is shown only its buttons take taps
// (by AlertLayout). Views are found among those shown in the key window, by their text (a
// label's text, a button's title, a field's text or placeholder, a text view's text) or tag;
// among several the frontmost one that a tap at its middle reaches wins. Typing goes to the
// window's first responder through the field's own editing operations, so its delegate sees
// every character. Drags move the scroll view under the finger (and so pull tables up);
// swipes go to the nearest swipe recogniser, else drag what scrolls that way under them; a quick
// sideways drag of a person's finger is a flick of the sideways scroll view under it, else a
// swipe. Every operation returns false when nothing took it. The router holds nothing: each call
// looks at the key window of the moment. Main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/ScrollView.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

class InputRouter {
public:
    // The key window, or null.
    static Window* window();

    // A view's text as the finding operations read it ("" for views without text).
    static std::string textOf(const View& view);
    // The part of the view that lies on screen (window points); empty when none.
    static Rect visibleRect(const View& view);

    std::shared_ptr<View> findText(const std::string& text) const;
    std::shared_ptr<View> findTag(int tag) const;
    // The frontmost shown view of the kind.
    std::shared_ptr<TableView> frontTable() const;
    std::shared_ptr<ScrollView> frontScrollView() const;

    bool tapAt(Point windowPoint);
    // An alert's button of that title, else the view of that text, tapped at its middle.
    bool tapText(const std::string& text);
    bool tapTag(int tag);
    bool tapView(View& view);

    // Into the first responder (a text field or a text view), one character at a time.
    bool typeText(const std::string& text);
    bool deleteBackward();
    // The focused field's return key (a text view gets a line break); false when nothing that
    // takes typing is focused.
    bool pressReturn();
    // Ends editing in the key window (the keyboard goes away).
    bool endEditing();
    // The first responder's frame on screen (for the window system's text input), or empty.
    Rect focusedRect() const;

    // The row of the front table, scrolled into view and tapped.
    bool selectRow(int section, int row);
    // The front table (else scroll view) scrolled to its end and pulled up past it.
    bool pullUp();
    // A swipe over the middle of the screen, or over `at`.
    bool swipe(SwipeGestureRecognizer::Direction direction);
    bool swipeAt(Point at, SwipeGestureRecognizer::Direction direction);
    // A quick sideways drag over `at` by `translation` that lifted at `velocity` (points a
    // second): the nearest scroll view under it that can still move that way takes it as a
    // flick (ScrollView::drag with the velocity: a paging view turns its page); over anything
    // else, or where a swipe recogniser lies nearer, it is a swipe (swipeAt), so recognisers
    // outside sideways scroll views get theirs.
    bool flickAt(Point at, Point translation, Point velocity);
    // Drags what scrolls under the middle of the screen (else the front scroll view) so that
    // the content `towards` comes `distance` points into view (0: most of the view's size),
    // coming to rest inside the content's ends.
    bool scroll(SwipeGestureRecognizer::Direction towards, double distance = 0);

    // The scroll view a drag that starts at `p` moves (the nearest one under it that scrolls).
    std::shared_ptr<ScrollView> scrollViewAt(Point p) const;
    // The nearest scroll view under `p` that can move its content `dx` points along x (towards
    // larger offsets for a negative dx, a finger moving left): one that bounces always can, one
    // that does not only while it is short of that end. Null when a swipe recogniser for that
    // direction lies nearer the finger.
    std::shared_ptr<ScrollView> sidewaysScrollViewAt(Point p, double dx) const;
    // The translation limited to the axes along which the view can move.
    static Point usableTranslation(const ScrollView& view, Point translation);
};

}  // namespace kit
