// MySubView: the menu of the card applications, pushed: the children of the fixed group ID "54",
// as the function grid over the whole view, each opened after the server's sign-in check. Its
// title is "一卡通应用" until the dispatcher gives it the function's name. The screen owns its
// list (`allFunctionArray`).
#pragma once

#include "shell/GridMenuView.h"

namespace shell {

class MySubView : public GridMenuView {
public:
    // The group whose children the menu lists.
    static constexpr const char* kGroupId = "54";

    MySubView();

    void viewDidLoad() override;
    // The base rules, the header, then the list rebuilt.
    void viewWillAppear(bool animated) override;
    void downLoadComplete(core::HttpDownLoad& request) override;

protected:
    void openRecord(const kit::Json& record) override;
};

}  // namespace shell
