// FinanceAppView: the finance menu, pushed: the list over the whole view, functions opened
// directly; the finance screens come back to it.
//
// Its group's ID is the user default "FinanceApp"; the list is kept in `dataDict` under
// "Fianace_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class FinanceAppView : public ListMenuView {
public:
    FinanceAppView();
};

}  // namespace shell
