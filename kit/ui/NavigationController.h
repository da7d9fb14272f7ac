// NavigationController: a stack of screens with a navigation bar; the top one is shown.
//
// The navigation controller owns its stack. Its view fills what its parent gives it (the window,
// a tab); the bar lies at (0, status bar height, width, 44), and the top screen's view fills the
// rest below it (or the whole view while the bar is hidden). Bars are opaque: content starts
// below them. A top screen may move its own view and the bar (a side panel sliding in moves
// both to a negative x and widens the view): what it sets stays, drawn and taking taps where it
// lies, until the controller lays its screens out again, which puts both back in their places:
// on a push or pop, when the bar is hidden or shown, and when the controller's view is resized.
//
// Order of the callbacks when the top changes while the navigation controller is on screen:
// the old top's viewWillDisappear, the new top's viewWillAppear (its view loaded and placed
// first), then the old top's viewDidDisappear and the new top's viewDidAppear. An animated change
// in a window that plays animations in time slides the screens (kSlideSeconds): a push brings the
// new top in from the right while the old one moves a third of the way left under it, a pop takes
// the old top out to the right over the new one; the stack and the views are at their end state
// at once, the did-callbacks wait for the slide's end (Animator). Screens between
// them (popToViewController) get no callbacks. A popped screen is already out of
// viewControllers() during its callbacks but still knows its navigation controller; it is
// released at the next turn of the run loop. Inside a tab bar controller, the tab bar hides
// while any pushed screen (above the root) has hidesBottomBarWhenPushed. Subclasses keep the
// base loadView (it makes the view that lays the bar and the top screen out).
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/NavigationBar.h"
#include "kit/ui/ViewController.h"

namespace kit {

class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    static constexpr double kSlideSeconds = 0.35;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Each returns what it took off the stack (nothing when the stack holds one screen or the
    // target is not in it).
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& target,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // What the user sees: the top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return bar_->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Where the top screen's view goes, in this controller's view.
    Rect contentFrame();

    // The overlay slot: a view (a button over the bar, say) that lies above the bar and the top
    // screen, kept on top at every layout. The controller's view owns it; null removes it.
    void setOverlayView(std::shared_ptr<View> overlay);
    const std::shared_ptr<View>& overlayView() const { return overlay_; }

    void loadView() override;

protected:
    std::vector<ViewController*> visibleChildren() const override;

private:
    void hook(ViewController& controller);
    void unhook(ViewController& controller);
    // `forward`: the new top comes in from the right over the old one (a push); else the old
    // top leaves to the right over the new one (a pop).
    void transition(const std::shared_ptr<ViewController>& from,
                    const std::shared_ptr<ViewController>& to, bool animated, bool forward);
    void refreshBar();
    void layoutContent();
    void bottomBarRuleChanged();

    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> overlay_;
};

}  // namespace kit
