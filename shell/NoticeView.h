// NoticeView: the menu of the notice group, a tab's first screen: the strip over the list,
// functions opened directly.
//
// Its group's ID is the user default "Notice"; the list is kept in `dataDict` under "Notice_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class NoticeView : public ListMenuView {
public:
    NoticeView();
};

}  // namespace shell
