// Driver: runs screens in a test the way a user would, on the headless kit.
//
// A Driver makes a fresh app home (TempHome), puts the Clock in manual mode at the current
// time, and shows a key window of the screen's size whose root is a navigation controller
// (around the given root screen, or a blank one), or the controller given with setRoot(). It
// finds views by text, type or tag among the views shown in the window, taps them through the
// window's tap routing (so a hidden, covered or disabled view is not tapped), types into fields
// through their delegates, selects table rows, pulls tables up, swipes and scrolls, moves the
// clock, runs the main loop, and reads the alerts and toasts shown. Every action ends by running
// the work that became ready (posted tasks, due timers, the layout pass), never waiting.
//
// One Driver at a time, and no other TempHome beside it (it makes its own: set user defaults
// such as `Server` after making the Driver). It owns its window and, through it, the screens.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

namespace kit::testing {

class Driver {
public:
    explicit Driver(std::shared_ptr<ViewController> rootScreen = nullptr);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    const TempHome& home() const { return home_; }
    Window& window() { return *window_; }
    // Replaces the window's root (a navigation or tab bar controller, or a plain screen).
    void setRoot(std::shared_ptr<ViewController> root);
    // The root's navigation controller: the root itself, or the selected tab's.
    std::shared_ptr<NavigationController> navigationController() const;
    // What the user sees: the top screen of navigationController() (or what it presents),
    // else the root.
    std::shared_ptr<ViewController> topViewController() const;
    // Pushes onto navigationController() (throws std::logic_error when there is none).
    void push(std::shared_ptr<ViewController> screen, bool animated = false);
    // Lets the real clock drive timers from now on (the Driver starts on a manual clock).
    void useRealClock();

    // Finding, among views shown in the window (or inside `in`), depth first, back to front.
    // A view's text: a label's text, a button's current title, a field's text or else its
    // placeholder, a text view's text.
    static std::string textOf(const View& view);
    std::shared_ptr<View> findText(const std::string& text, const View* in = nullptr) const;
    std::vector<std::shared_ptr<View>> findAllText(const std::string& text,
                                                   const View* in = nullptr) const;
    std::shared_ptr<View> findTextContaining(const std::string& part,
                                             const View* in = nullptr) const;
    std::shared_ptr<View> findTag(int tag, const View* in = nullptr) const;
    template <class T>
    std::shared_ptr<T> find(const View* in = nullptr) const {
        for (auto& v : shownViews(in))
            if (auto t = std::dynamic_pointer_cast<T>(v))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> findAll(const View* in = nullptr) const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : shownViews(in))
            if (auto t = std::dynamic_pointer_cast<T>(v))
                out.push_back(t);
        return out;
    }
    // Every text shown, in finding order (for messages of failed tests).
    std::vector<std::string> shownTexts() const;
    // The window's view tree as text.
    std::string dump() const;

    // Touches. Each returns false when nothing took the touch.
    bool tap(View& view);  // at the middle of the view's visible part
    bool tap(const std::string& text);
    bool tapAt(Point windowPoint);
    bool swipe(View& view, SwipeGestureRecognizer::Direction direction);

    // Typing: the field becomes first responder (by a tap), then each character goes through
    // the delegate. Returns true when every character was taken.
    bool type(TextField& field, const std::string& text);
    bool type(TextView& view, const std::string& text);
    // Deletes the whole text backwards, one character at a time, through the delegate.
    bool clearText(TextField& field);
    bool pressReturn(TextField& field);

    // Tables and scrolling.
    bool selectRow(TableView& table, const IndexPath& path);  // scrolled into view, tapped
    // Shows the row's delete confirmation (as a swipe does) and taps its button.
    bool deleteRow(TableView& table, const IndexPath& path);
    // Scrolls to the end and drags the content up past it by more than a footer's height.
    bool pullUp(ScrollView& view);
    // A drag that moves the content offset to `offset` (ends with a fling when asked).
    bool scroll(ScrollView& view, Point offset, bool fling = false);

    // Time and the run loop.
    void advance(double seconds);  // the manual clock, in small steps, running what is due
    void settle();                 // what is ready now, and the layout pass
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10);
    // Runs until the client is quiet (see Quiet.h) with the layout pass done: what a test waits
    // for before it checks that nothing more happened.
    bool waitForQuiet(std::initializer_list<const FakeServer*> servers = {},
                      double timeoutSeconds = 10);
    bool waitForQuiet(const FakeServer& server) { return waitForQuiet({&server}); }

    // Alerts and toasts.
    std::vector<std::shared_ptr<AlertView>> alerts() const;
    std::shared_ptr<AlertView> alert() const;  // the newest shown, or null
    bool pressAlertButton(const std::string& title);
    // Texts of the toasts now shown in the window (an activity toast without text as "").
    std::vector<std::string> toasts() const;
    bool isActivityToastShown() const;
    // Texts of every text toast shown since the Driver was made.
    const std::vector<std::string>& toastHistory() const;

private:
    std::vector<std::shared_ptr<View>> shownViews(const View* in) const;
    // The part of the view that can be seen (window points); empty when none.
    Rect visibleRect(const View& view) const;

    TempHome home_;
    std::shared_ptr<Window> window_;
};

}  // namespace kit::testing
