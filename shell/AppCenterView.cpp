#include "shell/AppCenterView.h"

namespace shell {

AppCenterView::AppCenterView()
    : ListMenuView(Traits{/*group=*/"AppCenter", /*listKey=*/"AppCenter_Data", /*pushed=*/false,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {
    setTitle("应用中心");
}

}  // namespace shell
