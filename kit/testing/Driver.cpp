/*
 * Drives a window as a person would: lookups walk the view tree, a match is reduced to its visible
 * rectangle, and a touch is sent to the window at the middle of it. Row selection, text entry and
 * row deletion are built on that same tap, so they fail when the tap finds nothing to hit. Actions
 * finish in settle(), which runs ready work and lays out again, so the next lookup sees the
 * result. The window, the process-wide clock and the main run loop are the state they share; the
 * constructor sets up the clock before any screen is shown.
 */
#include "kit/testing/Driver.h"

#include <algorithm>
#include <stdexcept>

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/testing/Quiet.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ShownText.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Toast.h"

namespace kit::testing {

namespace {

// A view that the keyboard covers wholly is reached as a person reaches it: the keyboard is put
// away first (editing ends, the delegate permitting), then the view is tapped. A tap at a point
// of the keyboard (tapAt) presses its key.
bool putAwayKeyboard(Driver& driver) {
    // True only when a keyboard was up and is now gone, so a caller looks again only if something
    // was uncovered. The settle comes before the second check so that work posted by the end of
    // editing has run.
    Window& window = driver.window();
    if (!Keyboard::shownOver(window))
        return false;
    window.endEditing(false);
    driver.settle();
    return !Keyboard::shownOver(window);
}

}  // namespace

// The clock is set to real first so that now() gives the present time even if a manual clock was
// left in place; the manual clock then starts from that moment.
Driver::Driver(std::shared_ptr<ViewController> rootScreen) {
    Clock::useReal();
    Clock::useManual(Clock::now());
    window_ = std::make_shared<Window>(Screen::bounds());
    window_->setBackgroundColor(Color::white());
    if (!rootScreen)
        rootScreen = std::make_shared<ViewController>();
    window_->setRootViewController(std::make_shared<NavigationController>(rootScreen));
    window_->makeKeyAndVisible();
    settle();
}

// The root is detached and the window released before the drain, so tasks posted during teardown
// run here, while home_ still exists: members are destroyed only after this body.
Driver::~Driver() {
    window_->setRootViewController(nullptr);
    window_.reset();
    RunLoop::main().drain();
}

// The controller is used as it is, not wrapped as in the constructor. With a plain screen as root,
// navigationController() is null and push() throws.
void Driver::setRoot(std::shared_ptr<ViewController> root) {
    window_->setRootViewController(std::move(root));
    settle();
}

std::shared_ptr<NavigationController> Driver::navigationController() const {
    auto root = window_->rootViewController();
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(root))
        return nav;
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root))
        return std::dynamic_pointer_cast<NavigationController>(tabs->selectedViewController());
    return nullptr;
}

// A screen presented by the top screen wins over one presented by the navigation controller
// itself.
std::shared_ptr<ViewController> Driver::topViewController() const {
    if (auto nav = navigationController()) {
        auto top = nav->topViewController();
        if (top && top->presentedViewController())
            return top->presentedViewController();
        if (nav->presentedViewController())
            return nav->presentedViewController();
        return top;
    }
    auto root = window_->rootViewController();
    if (root && root->presentedViewController())
        return root->presentedViewController();
    return root;
}

void Driver::push(std::shared_ptr<ViewController> screen, bool animated) {
    auto nav = navigationController();
    if (!nav)
        throw std::logic_error("Driver::push: the window's root has no navigation controller");
    nav->pushViewController(std::move(screen), animated);
    settle();
}

void Driver::useRealClock() {
    Clock::useReal();
}

std::string Driver::textOf(const View& view) {
    return shownText(view);
}

// Lists parents before their children, and a hidden or nearly transparent view drops its whole
// subtree. Alpha is tested view by view, not multiplied down the tree: a child at 0.5 in a parent
// at 0.01 is still listed.
std::vector<std::shared_ptr<View>> Driver::shownViews(const View* in) const {
    View::layoutAllWindows();
    std::vector<std::shared_ptr<View>> out;
    const View* root = in ? in : window_.get();
    if (!root->isShownInWindow())
        return out;
    std::function<void(const View&)> walk = [&](const View& v) {
        for (const auto& child : v.subviews()) {
            if (child->isHidden() || child->alpha() < 0.01)
                continue;
            out.push_back(child);
            walk(*child);
        }
    };
    // A given starting view is part of its own result, ahead of its descendants; the window is not
    // listed when it is the default start.
    if (in)
        out.push_back(const_cast<View*>(in)->weak_from_this().lock());
    walk(*root);
    return out;
}

std::shared_ptr<View> Driver::findText(const std::string& text, const View* in) const {
    for (auto& v : shownViews(in))
        if (textOf(*v) == text)
            return v;
    return nullptr;
}

std::vector<std::shared_ptr<View>> Driver::findAllText(const std::string& text,
                                                       const View* in) const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : shownViews(in))
        if (textOf(*v) == text)
            out.push_back(v);
    return out;
}

// The empty check matters for an empty `part`, which find() would otherwise locate at position 0
// of a view without text.
std::shared_ptr<View> Driver::findTextContaining(const std::string& part, const View* in) const {
    for (auto& v : shownViews(in)) {
        std::string t = textOf(*v);
        if (!t.empty() && t.find(part) != std::string::npos)
            return v;
    }
    return nullptr;
}

std::shared_ptr<View> Driver::findTag(int tag, const View* in) const {
    for (auto& v : shownViews(in))
        if (v->tag() == tag)
            return v;
    return nullptr;
}

std::vector<std::string> Driver::shownTexts() const {
    std::vector<std::string> out;
    for (auto& v : shownViews(nullptr)) {
        // A button's title shows once, for the button.
        if (dynamic_cast<Button*>(v->superview()))
            continue;
        std::string t = textOf(*v);
        if (!t.empty())
            out.push_back(t);
    }
    return out;
}

std::string Driver::dump() const {
    View::layoutAllWindows();
    return window_->describeTree();
}

Rect Driver::visibleRect(const View& view) const {
    if (view.window() != window_.get())
        return {};
    return shownRect(view);
}

bool Driver::tapAt(Point windowPoint) {
    bool acted = window_->tap(windowPoint);
    settle();
    return acted;
}

// Only a view with no visible part at all puts the keyboard away; one partly covered is tapped in
// what still shows. A visible part from y 460 to 480 is tapped at 470.
bool Driver::tap(View& view) {
    View::layoutAllWindows();
    Rect r = visibleRect(view);
    if (r.isEmpty() && putAwayKeyboard(*this))
        r = visibleRect(view);
    if (r.isEmpty())
        return false;
    return tapAt({r.midX(), r.midY()});
}

// The first round tries with the keyboard as it is, the second after putting it away. Text found
// nowhere returns early, so a miss does not end editing. Matches without a visible part are passed
// over in favour of a later one with the same text.
bool Driver::tap(const std::string& text) {
    for (int round = 0; round < 2; ++round) {
        for (auto& v : shownViews(nullptr))
            if (textOf(*v) == text && !visibleRect(*v).isEmpty())
                return tap(*v);
        if (round == 0 && !findText(text))
            return false;
        if (round == 0 && !putAwayKeyboard(*this))
            return false;
    }
    return false;
}

bool Driver::swipe(View& view, SwipeGestureRecognizer::Direction direction) {
    View::layoutAllWindows();
    Rect r = visibleRect(view);
    if (r.isEmpty())
        return false;
    bool acted = window_->swipe({r.midX(), r.midY()}, direction);
    settle();
    return acted;
}

// Focus decides whether typing starts, not the tap's result. A refused character does not stop the
// rest: if the field refuses digits, "a1b" leaves "ab" and returns false. Posted work waits until
// the last character is in.
bool Driver::type(TextField& field, const std::string& text) {
    if (!field.isFirstResponder()) {
        tap(field);
        if (!field.isFirstResponder())
            return false;
    }
    bool all = true;
    for (char32_t c : decodeUtf8(text))
        if (!field.insertText(encodeUtf8(std::u32string(1, c))))
            all = false;
    settle();
    return all;
}

bool Driver::type(TextView& view, const std::string& text) {
    if (!view.isFirstResponder()) {
        tap(view);
        if (!view.isFirstResponder())
            return false;
    }
    bool all = true;
    for (char32_t c : decodeUtf8(text))
        if (!view.insertText(encodeUtf8(std::u32string(1, c))))
            all = false;
    settle();
    return all;
}

bool Driver::clearText(TextField& field) {
    if (!field.isFirstResponder()) {
        tap(field);
        if (!field.isFirstResponder())
            return false;
    }
    // A refused deletion ends the loop, which would otherwise never finish.
    while (!field.text().empty())
        if (!field.deleteBackward())
            break;
    settle();
    return field.text().empty();
}

bool Driver::pressReturn(TextField& field) {
    bool answer = field.pressReturn();
    settle();
    return answer;
}

bool Driver::selectRow(TableView& table, const IndexPath& path) {
    if (!table.isShownInWindow())
        return false;
    // The section is checked first, so the row count is never asked for a section past the end.
    // Rows count from zero: in a section of 3, row 3 is refused.
    if (path.section >= table.numberOfSections() ||
        path.row >= table.numberOfRowsInSection(path.section))
        return false;
    table.scrollToRowAtIndexPath(path, ScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(path);
    if (!cell)
        return false;
    return tap(*cell);
}

bool Driver::deleteRow(TableView& table, const IndexPath& path) {
    if (!table.isShownInWindow())
        return false;
    if (path.section >= table.numberOfSections() ||
        path.row >= table.numberOfRowsInSection(path.section))
        return false;
    table.scrollToRowAtIndexPath(path, ScrollPosition::None, false);
    if (!table.showDeleteConfirmationForRowAtIndexPath(path))
        return false;
    settle();
    // The cell is fetched after the settle, since the work run there may have changed the table.
    auto cell = table.cellForRowAtIndexPath(path);
    if (!cell || !cell->deleteConfirmationButton() || !cell->showsDeleteConfirmation())
        return false;
    bool tapped = tap(*cell->deleteConfirmationButton());
    // Success also needs the confirmation to be gone, not just a button that took the tap.
    return tapped && !table.deleteConfirmationRow();
}

bool Driver::pullUp(ScrollView& view) {
    if (!view.isShownInWindow() || !view.isScrollEnabled())
        return false;
    // Layout comes first so that the end offset is computed from the current content.
    view.layoutIfNeeded();
    Point end = view.contentOffset();
    end.y = view.maxContentOffset().y;
    view.setContentOffset(end);
    view.drag({0, -(PullUpFooter::kHeight + 10)});
    settle();
    return true;
}

bool Driver::scroll(ScrollView& view, Point offset, bool fling) {
    if (!view.isShownInWindow() || !view.isScrollEnabled())
        return false;
    Point now = view.contentOffset();
    // The finger moves against the offset: going from y 100 to y 250 is a drag of -150.
    view.drag({now.x - offset.x, now.y - offset.y}, fling);
    settle();
    return true;
}

// Draining after each step lets a timer set by another timer fire within the same call. The last
// step takes the remainder: 0.25 seconds goes as 0.1, 0.1 and 0.05.
void Driver::advance(double seconds) {
    double target = Clock::now() + seconds;
    const double step = 0.1;
    while (Clock::now() + step < target) {
        Clock::advance(step);
        RunLoop::main().drain();
    }
    Clock::advance(target - Clock::now());
    settle();
}

// Layout can post new work, hence the repeat. The limit of 8 rounds ends the loop even when every
// round produces more.
void Driver::settle() {
    for (int i = 0; i < 8; ++i) {
        RunLoop::main().drain();
        View::layoutAllWindows();
        if (!RunLoop::main().runOnce(0))
            break;
    }
}

bool Driver::waitForQuiet(std::initializer_list<const FakeServer*> servers, double timeoutSeconds) {
    // The qualifier is needed: the bare name would find this member and call it again.
    bool quiet = testing::waitForQuiet(servers, timeoutSeconds);
    settle();
    return quiet;
}

bool Driver::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    bool ok = RunLoop::main().runUntil(
        [&] {
            // Laid out before each check, so the condition can rely on current frames. The result
            // is taken before the final settle, which may still change what the condition saw.
            View::layoutAllWindows();
            return done();
        },
        timeoutSeconds);
    settle();
    return ok;
}

std::vector<std::shared_ptr<AlertView>> Driver::alerts() const {
    return AlertView::shownAlerts();
}

std::shared_ptr<AlertView> Driver::alert() const {
    return AlertView::topAlert();
}

// Only the top alert is tried; a title found on one beneath it gives false.
bool Driver::pressAlertButton(const std::string& title) {
    auto top = AlertView::topAlert();
    if (!top)
        return false;
    bool pressed = top->pressButtonWithTitle(title);
    settle();
    return pressed;
}

std::vector<std::string> Driver::toasts() const {
    std::vector<std::string> out;
    for (auto& t : findAll<Toast>())
        out.push_back(t->text());
    return out;
}

bool Driver::isActivityToastShown() const {
    for (auto& t : findAll<Toast>())
        if (t->isActivity())
            return true;
    return false;
}

const std::vector<std::string>& Driver::toastHistory() const {
    return Toast::history();
}

}  // namespace kit::testing
