// ViewController: one screen: it owns its view and manages its life on screen.
//
// The view is made on first access of view(): loadView() (by default a plain white view of the
// screen less the status bar), then viewDidLoad(). Appearance: viewWillAppear/viewDidAppear and
// viewWillDisappear/viewDidDisappear are called when the controller comes on or goes off
// screen (made the window's root, pushed, popped, presented, dismissed, or its tab selected), a
// container's callbacks before those of its visible child. Headless, animated transitions
// complete at once; in a window that plays animations in time the did-callbacks come when the
// transition's animation ends.
//
// Ownership: controllers live in shared_ptr; a container (navigation or tab bar controller)
// owns its children, a presenting controller owns the controller it presents, and a child
// knows its parent without owning it. Taking a controller out of a container keeps it alive
// until the next turn of the run loop, so a screen may pop itself from its own action. The
// destructor is the teardown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/NavigationItem.h"
#include "kit/ui/TabBarItem.h"
#include "kit/ui/View.h"

namespace kit {

class NavigationController;
class TabBarController;

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void didReceiveMemoryWarning() {}
    // Whether the controller is on screen (between viewWillAppear and viewWillDisappear).
    bool isAppearing() const {
        return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
    }

    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    virtual void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsInsets_ = on; }

    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    // The nearest container of that kind above this controller (this one excluded), or null.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation: the controller's view covers the window above everything shown
    // before, which disappears; dismissal brings it back. As on the phone, the presenting
    // controller is the root of this one's container chain (or the controller it already
    // presents). The completion runs on the run loop. Animated in a window that plays
    // animations in time, the screen rises from the bottom (and sinks on dismissal) over
    // kPresentSeconds; the did-callbacks and the completion wait for the end (Animator).
    static constexpr double kPresentSeconds = 0.35;
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses what this controller presents, or else the presentation this controller (or
    // its nearest presented ancestor) is in.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const;

    // This controller as a shared_ptr of another of its types (its delegate roles, say).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // Appearance transitions (containers and the window drive them; each runs the callbacks of
    // this controller, then of its visible children and what it presents).
    void appearanceWill(bool appearing, bool animated);
    void appearanceDid(bool appearing, bool animated);

protected:
    // The children on screen while this controller is (a container overrides it).
    virtual std::vector<ViewController*> visibleChildren() const { return {}; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Takes the child out (kept alive until the next turn of the run loop).
    void removeChildViewController(const ViewController& child);
    void insertChildViewController(std::shared_ptr<ViewController> child, size_t index);
    // Two steps of a removal: out of the list (the child still knows its parent, so it can tell
    // during its disappearance that it was taken out), then the parent forgotten.
    std::shared_ptr<ViewController> detachChild(const ViewController& child);
    void finishDetach(const std::shared_ptr<ViewController>& child);
    void reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order);

private:
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    void willLeaveWindow();
    ViewController* presentationRoot();

    std::shared_ptr<View> view_;
    bool loading_ = false;
    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool adjustsInsets_ = true;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Appearance appearance_ = Appearance::Disappeared;
};

}  // namespace kit
