// OAOfficeView: the office-system menu, pushed: the list over the whole view, functions opened
// directly, no photo download on appearance; the office screens come back to it.
//
// Its group's ID is the user default "OAOffice"; the list is kept in `dataDict` under
// "OAOffice_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class OAOfficeView : public ListMenuView {
public:
    OAOfficeView();
};

}  // namespace shell
