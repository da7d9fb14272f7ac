#include "shell/ElecLibraryView.h"

namespace shell {

ElecLibraryView::ElecLibraryView()
    : ListMenuView(Traits{/*group=*/"ElecLibrary", /*listKey=*/"ElecLibrary_Data", /*pushed=*/true,
                          /*signInCheck=*/false, /*refreshesHeader=*/true,
                          /*hidesTabBarOnLoad=*/true}) {}

}  // namespace shell
