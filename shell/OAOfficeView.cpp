#include "shell/OAOfficeView.h"

namespace shell {

OAOfficeView::OAOfficeView()
    : ListMenuView(Traits{/*group=*/"OAOffice", /*listKey=*/"OAOffice_Data", /*pushed=*/true,
                          /*signInCheck=*/false, /*refreshesHeader=*/false,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
