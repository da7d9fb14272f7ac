// CardManageView: the card-function menu, pushed: the children of the group whose ID is the user
// default "CardManage", as the function grid over the whole view, opened directly. The card
// screens come back to it. The screen owns its list (`allFunctionArray`).
#pragma once

#include "shell/GridMenuView.h"

namespace shell {

class CardManageView : public GridMenuView {
public:
    CardManageView() = default;

    void viewDidLoad() override;
    // The base rules, the header, then the list rebuilt.
    void viewWillAppear(bool animated) override;
};

}  // namespace shell
