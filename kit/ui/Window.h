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

    void setHidden(bool hidden) override;

private:
    friend class View;
    friend class ViewController;
    void setFirstResponder(View* view);
    void forgetResponderIfInside(const View& view);
    void forceResign();

    std::shared_ptr<ViewController> root_;
    std::weak_ptr<View> firstResponder_;
};

}  // namespace kit
