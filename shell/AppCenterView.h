// AppCenterView: the menu of the application centre, a tab's first screen titled "应用中心": the
// strip over the list, functions opened directly.
//
// Its group's ID is the user default "AppCenter"; the list is kept in `dataDict` under
// "AppCenter_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class AppCenterView : public ListMenuView {
public:
    AppCenterView();
};

}  // namespace shell
