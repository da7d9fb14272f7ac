#include "shell/MyFinanceInformView.h"

namespace shell {

MyFinanceInformView::MyFinanceInformView()
    : ListMenuView(Traits{/*group=*/"MyFinanceInform", /*listKey=*/"Fianace_Data", /*pushed=*/true,
                          /*signInCheck=*/true, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
