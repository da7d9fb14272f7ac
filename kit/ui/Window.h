// Window: the root of a view tree that is shown on the screen.
//
// A window shows its root view controller's view over its whole bounds, and the views of
// controllers presented modally above it. It is hidden until makeKeyAndVisible(), which also
// makes it the key window (the one that takes typing and whose first responder endEditing
// dismisses) and lets its root appear. The window owns its root controller; whoever makes the
// window owns the window (the application delegate, a test's Driver). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/Screen.h"
#include "kit/ui/View.h"

namespace kit {

class ViewController;

class Window : public View {
public:
    explicit Window(const Rect& frame = Screen::bounds());
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Replaces the root: the old root disappears and leaves the window, the new one's view
    // fills the window and appears when the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> root);

    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    // The key window, or null.
    static Window* keyWindow();
    static void resetKeyWindow();
    // Every window that exists, in the order they were made.
    static const std::vector<Window*>& allWindows();

    // The view that takes typing, or null.
    View* firstResponder() const;
    // Makes `view` (null: none) the first responder, telling the old and the new one. Text-entry
    // views call it from becomeFirstResponder/resignFirstResponder after their delegate agreed.
    void setFirstResponder(View* view);

    void setHidden(bool hidden) override;

    // A tap at `p` (window points), routed as a touch would be: the view hit there and its
    // ancestors are tried from the deepest up. The first that is a control takes it (an enabled
    // one acts, a disabled one swallows it) or that has an enabled tap recogniser fires that;
    // failing those, the first whose tapped() acts (a cell selecting its row, a tab bar
    // selecting a tab). Nothing is tapped while an alert is shown. Returns true when something
    // acted.
    bool tap(Point p);
    // A swipe over `p`: the nearest view from the hit one up with an enabled swipe recogniser
    // for that direction fires it, or that acts on it itself (View::swiped: a table's row
    // showing its delete confirmation).
    bool swipe(Point p, unsigned direction);

private:
    friend class View;
    friend class ViewController;
    void forgetResponderIfInside(const View& view);
    void forceResign();

    std::shared_ptr<ViewController> root_;
    std::weak_ptr<View> firstResponder_;
};

}  // namespace kit
