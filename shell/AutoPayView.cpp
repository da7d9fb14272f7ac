#include "shell/AutoPayView.h"

namespace shell {

AutoPayView::AutoPayView()
    : ListMenuView(Traits{/*group=*/"AutoPay", /*listKey=*/"Payment_Data", /*pushed=*/false,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
