// ElecLibraryView: the library menu, pushed: the list over the whole view, functions opened
// directly; the library's function screens come back to it.
//
// Its group's ID is the user default "ElecLibrary"; the list is kept in `dataDict` under
// "ElecLibrary_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class ElecLibraryView : public ListMenuView {
public:
    ElecLibraryView();
};

}  // namespace shell
