#include "shell/CampusAroundView.h"

namespace shell {

CampusAroundView::CampusAroundView()
    : ListMenuView(Traits{/*group=*/"CampusAround", /*listKey=*/"CampusAroundData", /*pushed=*/true,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/false}) {}

}  // namespace shell
