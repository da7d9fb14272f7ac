/*
 * Serves user actions by turning each into a point, a drag or a keyboard call on the window that
 * is key at that moment. Finding by text or tag gathers the shown views in one depth-first walk,
 * filters them and settles ties with a hit test; the winner's visible middle then goes through
 * tapAt, the same path as a finger's tap. Drags climb from the view hit to a scroll view, cut the
 * translation to the axes it can move on and pass it to ScrollView::drag. Most operations stop
 * early while an alert is up.
 */
#include "kit/render/InputRouter.h"

#include <algorithm>
#include <functional>

#include "kit/render/AlertLayout.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/ShownText.h"

namespace kit {

namespace {

// The views shown in the window, depth first, back to front.
std::vector<std::shared_ptr<View>> shownViews(Window* window) {
    std::vector<std::shared_ptr<View>> out;
    // A null window gives an empty list, so callers need no check of their own: they use the
    // window again only after something was found.
    if (!window || window->isHidden())
        return out;
    // Layout is settled before the walk, because callers measure the views found straight
    // afterwards.
    View::layoutAllWindows();
    std::function<void(const View&)> walk = [&](const View& v) {
        for (const auto& child : v.subviews()) {
            // A hidden or almost transparent view takes its whole subtree out of the list. The
            // test is on each view's own alpha, not the product along the chain, so a view at 0.05
            // inside another at 0.05 is still listed.
            if (child->isHidden() || child->alpha() < 0.01)
                continue;
            // The parent goes in before its children and siblings keep their order; the reverse
            // loops below rely on this to meet the frontmost view first.
            out.push_back(child);
            walk(*child);
        }
    };
    walk(*window);
    return out;
}

// Among candidates (back to front), the frontmost that a tap at its middle reaches, else the
// first.
std::shared_ptr<View> reachable(Window* window, const std::vector<std::shared_ptr<View>>& found) {
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Rect r = InputRouter::visibleRect(**it);
        auto hit = window->hitTest({r.midX(), r.midY()});
        // Either direction of descent counts. The hit may be a part inside the candidate, or the
        // candidate may be a label whose tap is taken by the button around it.
        if (hit && (hit->isDescendantOf(**it) || (*it)->isDescendantOf(*hit)))
            return *it;
    }
    return found.empty() ? nullptr : found.front();
}

// The key window's first responder while no alert takes the input, or null.
View* typingResponder() {
    // Typing stops under an alert even though the window may keep its first responder. endEditing
    // and focusedRect ask the window directly, so they still work then.
    Window* w = InputRouter::window();
    return w && !AlertView::topAlert() ? w->firstResponder() : nullptr;
}

}  // namespace

Window* InputRouter::window() {
    return Window::keyWindow();
}

std::string InputRouter::textOf(const View& view) {
    return shownText(view);
}

Rect InputRouter::visibleRect(const View& view) {
    return shownRect(view);
}

std::shared_ptr<View> InputRouter::findText(const std::string& text) const {
    Window* w = window();
    std::vector<std::shared_ptr<View>> found;
    for (auto& v : shownViews(w))
        if (textOf(*v) == text && !visibleRect(*v).isEmpty())
            found.push_back(v);
    return found.empty() ? nullptr : reachable(w, found);
}

std::shared_ptr<View> InputRouter::findTag(int tag) const {
    Window* w = window();
    std::vector<std::shared_ptr<View>> found;
    for (auto& v : shownViews(w))
        if (v->tag() == tag && !visibleRect(*v).isEmpty())
            found.push_back(v);
    return found.empty() ? nullptr : reachable(w, found);
}

std::shared_ptr<TableView> InputRouter::frontTable() const {
    auto views = shownViews(window());
    // Read from the back, a table nested in another comes before the one that holds it.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto t = std::dynamic_pointer_cast<TableView>(*it); t && !visibleRect(*t).isEmpty())
            return t;
    return nullptr;
}

std::shared_ptr<ScrollView> InputRouter::frontScrollView() const {
    auto views = shownViews(window());
    // A table is a scroll view too, so this may return one when it lies in front.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto s = std::dynamic_pointer_cast<ScrollView>(*it); s && !visibleRect(*s).isEmpty())
            return s;
    return nullptr;
}

bool InputRouter::tapAt(Point p) {
    Window* w = window();
    if (!w)
        return false;
    if (auto alert = AlertView::topAlert()) {
        // The layout is computed from the window's size just as the renderer does when drawing the
        // alert, so the buttons answer where they are seen. A tap beside them gives a negative
        // index and returns false without reaching the views beneath.
        int index = AlertLayout::of(*alert, w->bounds().size).buttonAt(p);
        return index >= 0 && alert->pressButton(index);
    }
    return w->tap(p);
}

bool InputRouter::tapText(const std::string& text) {
    if (auto alert = AlertView::topAlert())
        return alert->pressButtonWithTitle(text);
    auto view = findText(text);
    return view && tapView(*view);
}

bool InputRouter::tapTag(int tag) {
    if (AlertView::topAlert())
        return false;
    auto view = findTag(tag);
    return view && tapView(*view);
}

bool InputRouter::tapView(View& view) {
    View::layoutAllWindows();
    Rect r = visibleRect(view);
    if (r.isEmpty())
        return false;
    // This is the middle of the visible part, not of the frame. A row 44 points high whose upper
    // 34 are scrolled away is tapped 39 points down from its top, inside the strip that shows.
    return tapAt({r.midX(), r.midY()});
}

bool InputRouter::typeText(const std::string& text) {
    View* responder = typingResponder();
    return responder && Keyboard::type(*responder, text);
}

bool InputRouter::deleteBackward() {
    View* responder = typingResponder();
    return responder && Keyboard::deleteBackward(*responder);
}

bool InputRouter::pressReturn() {
    View* responder = typingResponder();
    return responder && Keyboard::pressReturn(*responder);
}

bool InputRouter::endEditing() {
    Window* w = window();
    return w && w->endEditing(false);
}

Rect InputRouter::focusedRect() const {
    Window* w = window();
    View* responder = w ? w->firstResponder() : nullptr;
    return responder ? visibleRect(*responder) : Rect{};
}

bool InputRouter::selectRow(int section, int row) {
    auto table = frontTable();
    if (!table || AlertView::topAlert() || section < 0 || row < 0)
        return false;
    // The section is checked first, so the table is never asked for the rows of a section it does
    // not have.
    if (section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        return false;
    IndexPath path{section, row};
    table->scrollToRowAtIndexPath(path, ScrollPosition::None, false);
    // The scroll is not animated and layout follows at once, so the cell is looked up, and then
    // measured by tapView, at the new offset.
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(path);
    if (!cell)
        return false;
    // A row whose middle holds a control of its own is still selected as a row.
    return tapView(*cell) || table->userSelectRow(path);
}

bool InputRouter::pullUp() {
    std::shared_ptr<ScrollView> view = frontTable();
    if (!view)
        view = frontScrollView();
    if (!view || !view->isScrollEnabled() || AlertView::topAlert())
        return false;
    view->layoutIfNeeded();
    Point end = view->contentOffset();
    end.y = view->maxContentOffset().y;
    // Starting from the very end makes the whole drag count as a pull past the content; the 10
    // points added to the footer's height carry it beyond the footer. The sideways offset is kept.
    view->setContentOffset(end);
    view->drag({0, -(PullUpFooter::kHeight + 10)});
    return true;
}

bool InputRouter::swipe(SwipeGestureRecognizer::Direction direction) {
    Window* w = window();
    if (!w)
        return false;
    Rect b = w->bounds();
    return swipeAt({b.midX(), b.midY()}, direction);
}

bool InputRouter::swipeAt(Point at, SwipeGestureRecognizer::Direction direction) {
    Window* w = window();
    if (!w || AlertView::topAlert())
        return false;
    // The window's recognisers get the first chance; the drag below is only the fallback.
    if (w->swipe(at, direction))
        return true;
    // With no recogniser for it, a swipe is a quick drag of what scrolls that way there (a
    // paging view turns one page).
    auto view = scrollViewAt(at);
    if (!view)
        return false;
    bool sideways =
        direction == SwipeGestureRecognizer::Left || direction == SwipeGestureRecognizer::Right;
    // A view 320 points wide is dragged 192 points, which is more than half a page.
    double distance = (sideways ? view->bounds().width() : view->bounds().height()) * 0.6;
    Point t;
    switch (direction) {
        case SwipeGestureRecognizer::Left:
            t = {-distance, 0};
            break;
        case SwipeGestureRecognizer::Right:
            t = {distance, 0};
            break;
        case SwipeGestureRecognizer::Up:
            t = {0, -distance};
            break;
        case SwipeGestureRecognizer::Down:
            t = {0, distance};
            break;
    }
    t = usableTranslation(*view, t);
    // Nothing is left of the translation when the view cannot move along that axis, and the swipe
    // is then reported as not taken.
    if (t.x == 0 && t.y == 0)
        return false;
    view->drag(t);
    return true;
}

bool InputRouter::flickAt(Point at, Point translation, Point velocity) {
    Window* w = window();
    if (!w || AlertView::topAlert() || translation.x == 0)
        return false;
    if (auto view = sidewaysScrollViewAt(at, translation.x)) {
        // The x part survives the limiting, since sidewaysScrollViewAt has already tested it; a y
        // part is kept only if the view also moves vertically.
        view->drag(usableTranslation(*view, translation), velocity);
        return true;
    }
    return swipeAt(
        at, translation.x < 0 ? SwipeGestureRecognizer::Left : SwipeGestureRecognizer::Right);
}

bool InputRouter::scroll(SwipeGestureRecognizer::Direction towards, double distance) {
    Window* w = window();
    if (!w || AlertView::topAlert())
        return false;
    Rect b = w->bounds();
    auto view = scrollViewAt({b.midX(), b.midY()});
    if (!view)
        view = frontScrollView();
    if (!view || !view->isScrollEnabled())
        return false;
    bool sideways =
        towards == SwipeGestureRecognizer::Left || towards == SwipeGestureRecognizer::Right;
    // Zero or less selects 80 percent of the view: at 480 points high that is 384, so 96 points of
    // the old content stay in sight.
    if (distance <= 0)
        distance = (sideways ? view->bounds().width() : view->bounds().height()) * 0.8;
    // "down" brings the lower content into view: the finger moves up.
    Point t;
    switch (towards) {
        case SwipeGestureRecognizer::Down:
            t = {0, -distance};
            break;
        case SwipeGestureRecognizer::Up:
            t = {0, distance};
            break;
        case SwipeGestureRecognizer::Right:
            t = {-distance, 0};
            break;
        case SwipeGestureRecognizer::Left:
            t = {distance, 0};
            break;
    }
    t = usableTranslation(*view, t);
    if (t.x == 0 && t.y == 0)
        return false;
    // The content comes to rest inside its ends, as after a person's drag.
    Point before = view->contentOffset();
    // The offset moves against the finger. With the offset at 100 and a drag of -384 the target is
    // 484; if the largest offset is 300 it is clamped there, and the drag sent is -200.
    Point target{before.x - t.x, before.y - t.y};
    Point lo = view->minContentOffset(), hi = view->maxContentOffset();
    // std::clamp needs each lower bound to be no greater than its upper one, so this relies on
    // minContentOffset never exceeding maxContentOffset.
    target = {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)};
    view->drag({before.x - target.x, before.y - target.y});
    return true;
}

std::shared_ptr<ScrollView> InputRouter::scrollViewAt(Point p) const {
    Window* w = window();
    if (!w || AlertView::topAlert() || Keyboard::covers(*w, p))
        return nullptr;
    View::layoutAllWindows();
    auto hit = w->hitTest(p);
    // The climb passes over scroll views with scrolling switched off, so an outer one can take the
    // drag. The caller gets a shared pointer, which keeps the view alive after the hit is
    // released.
    for (View* v = hit.get(); v; v = v->superview())
        if (auto* s = dynamic_cast<ScrollView*>(v); s && s->isScrollEnabled())
            return std::static_pointer_cast<ScrollView>(s->shared_from_this());
    return nullptr;
}

std::shared_ptr<ScrollView> InputRouter::sidewaysScrollViewAt(Point p, double dx) const {
    Window* w = window();
    if (!w || AlertView::topAlert() || dx == 0 || Keyboard::covers(*w, p))
        return nullptr;
    View::layoutAllWindows();
    auto hit = w->hitTest(p);
    unsigned direction = dx < 0 ? SwipeGestureRecognizer::Left : SwipeGestureRecognizer::Right;
    for (View* v = hit.get(); v; v = v->superview()) {
        // A swipe recogniser nearer the finger than any scroll view gets the swipe.
        for (const auto& r : v->gestureRecognizers()) {
            auto* swipe = dynamic_cast<SwipeGestureRecognizer*>(r.get());
            // Directions are bits, so one recogniser may serve several. A view's own recognisers
            // are looked at before its own scrolling.
            if (swipe && swipe->isEnabled() && (swipe->direction() & direction))
                return nullptr;
        }
        auto* s = dynamic_cast<ScrollView*>(v);
        if (!s || !s->isScrollEnabled() || usableTranslation(*s, {dx, 0}).x == 0)
            continue;
        // A view that does not bounce takes no flick that would only push against its end.
        double x = s->contentOffset().x;
        // Half a point of tolerance absorbs rounding: at offset 639.7 with a maximum of 640 there
        // is no room left for a finger moving left.
        bool room = dx < 0 ? x < s->maxContentOffset().x - 0.5 : x > s->minContentOffset().x + 0.5;
        if (s->bounces() || room)
            return std::static_pointer_cast<ScrollView>(s->shared_from_this());
    }
    return nullptr;
}

Point InputRouter::usableTranslation(const ScrollView& view, Point t) {
    const EdgeInsets& in = view.contentInset();
    Size content = view.contentSize();
    Size size = view.bounds().size;
    // Insets count as content. In a view 480 points high, content of 480 does not move by itself,
    // but with a top inset of 44 it makes 524 and does.
    bool vertical =
        content.height + in.top + in.bottom > size.height || view.alwaysBounceVertical();
    bool horizontal =
        content.width + in.left + in.right > size.width || view.alwaysBounceHorizontal();
    return {horizontal ? t.x : 0, vertical ? t.y : 0};
}

}  // namespace kit
