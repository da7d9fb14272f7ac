/*
 * Sets up the grid once on load, but reads the group ID and rebuilds the list on each appearance.
 */
#include "shell/CardManageView.h"

#include "kit/base/UserDefaults.h"

namespace shell {

void CardManageView::viewDidLoad() {
    GridMenuView::viewDidLoad();
    buildAsPushedMenu(true);
}

void CardManageView::viewWillAppear(bool animated) {
    GridMenuView::viewWillAppear(animated);
    auto parent = kit::UserDefaults::standard().string("CardManage");
    avatarDisplayInformation();
    // With no stored ID the list becomes empty, not stale.
    setAllFunctionArray(parent ? accessToAata(*parent) : kit::Json::array());
    tableView()->reloadData();
}

}  // namespace shell
