#include "shell/FinanceAppView.h"

namespace shell {

FinanceAppView::FinanceAppView()
    : ListMenuView(Traits{/*group=*/"FinanceApp", /*listKey=*/"Fianace_Data", /*pushed=*/true,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
