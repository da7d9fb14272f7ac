#include "shell/NoticeView.h"

namespace shell {

NoticeView::NoticeView()
    : ListMenuView(Traits{/*group=*/"Notice", /*listKey=*/"Notice_Data", /*pushed=*/false,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
