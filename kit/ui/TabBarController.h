// TabBarController: tabs of screens (usually navigation controllers) with a tab bar.
//
// It owns its tabs. Its view fills its parent (the window); the tab bar lies along the bottom,
// 49 points high, and the selected tab's view fills the rest above it. While the selected tab is
// a navigation controller with a pushed screen that hides the bottom bar, the bar moves out of
// view (below the bottom edge) and the tab's view takes the whole height. Hiding the tab bar
// view itself (tabBar()->setHidden) leaves the layout as it is. Selecting another tab makes the
// old one disappear and the new one appear.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/TabBar.h"
#include "kit/ui/ViewController.h"

namespace kit {

class TabBarController : public ViewController {
public:
    static constexpr double kTabBarHeight = 49;

    TabBarController();
    ~TabBarController() override;

    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    int selectedIndex() const { return selected_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    // Whether the tab bar can be seen: not hidden and not moved away by a pushed screen.
    bool isTabBarShown() const;

    // A navigation controller inside tells this after its stack changed.
    void bottomBarRuleChanged();

    void loadView() override;

protected:
    std::vector<ViewController*> visibleChildren() const override;

private:
    bool hiddenByPush() const;
    void layoutContent();
    void show(const std::shared_ptr<ViewController>& from,
              const std::shared_ptr<ViewController>& to);

    std::shared_ptr<TabBar> tabBar_;
    int selected_ = -1;
};

}  // namespace kit
