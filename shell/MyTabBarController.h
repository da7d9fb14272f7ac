// MyTabBarController: the home root of the tab look (`FirstPage` other than "0").
//
// Built once, by build(), from the function points stored in table `UI` at that moment: one tab
// per top-level point whose screen class (its code followed by "View"; "CardManage" gives
// HomeView) exists, each its screen inside a MyNavigationController; with six or more top-level
// points the fifth tab is "更多", the MoreView list of the fifth and later points. A top-level
// "CampusAround" gives no tab. The group IDs are stored under the points' codes for every point
// below the top level and for every top-level point that becomes a tab or a More row, so that
// the menus find their groups. The bar is drawn here: one button per tab with its icon and
// caption, the highlight `redbg` over the selected tab, and left and right swipes on each tab's
// screen moving to the neighbouring tab. With no tab made the bar stays empty.
//
// The controller owns its tabs (and through them their screens), its buttons and the highlight
// (through the tab bar). Make it with make(): the tabs' actions need it in a shared_ptr.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/View.h"

namespace shell {

class MyTabBarController : public kit::TabBarController {
public:
    // At most this many tabs; a longer list puts the rest behind "更多".
    static constexpr int kMaxTabs = 5;

    // A new controller, built.
    static std::shared_ptr<MyTabBarController> make();

    MyTabBarController() = default;

    // Builds the tabs and the bar (nothing in the single-page look). Called once, by make().
    void build();

    // The top-level points that may become tabs (objects of the texts `Name`, `ImageName`,
    // `ParentID`, `id` and `Code`), in stored order; stores the group ID of every point below
    // the top level under its code.
    kit::Json toObtainTheParentFunctionPoint();

    // A tab button: the highlight moves to it and its tab is selected.
    void tabBarSeletcted(kit::Button& sender);
    // A swipe on a tab's screen: to the left the next tab, to the right the previous one.
    void handleSwipeFrom(kit::SwipeGestureRecognizer& recognizer);

    // The highlight over the selected tab (null when no tab was made).
    const std::shared_ptr<kit::View>& redbg() const { return redbg_; }
    void setRedbg(std::shared_ptr<kit::View> view) { redbg_ = std::move(view); }
    const std::vector<std::shared_ptr<kit::Button>>& buttonArray() const { return buttonArray_; }
    void setButtonArray(std::vector<std::shared_ptr<kit::Button>> buttons) {
        buttonArray_ = std::move(buttons);
    }

private:
    struct TabLook {
        std::string caption;
        std::string icon;
    };
    void attachSwipes(kit::View& view);
    void drawBar(const std::vector<TabLook>& looks);
    void moveHighlightTo(int index);

    std::shared_ptr<kit::View> redbg_;
    std::vector<std::shared_ptr<kit::Button>> buttonArray_;
};

}  // namespace shell
