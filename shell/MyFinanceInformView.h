// MyFinanceInformView: the menu of the user's own finance information, pushed: the list over the
// whole view, each function opened after the server's sign-in check. Its list key is the finance
// menu's, in its own `dataDict`.
//
// Its group's ID is the user default "MyFinanceInform"; the list is kept in `dataDict` under
// "Fianace_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class MyFinanceInformView : public ListMenuView {
public:
    MyFinanceInformView();
};

}  // namespace shell
