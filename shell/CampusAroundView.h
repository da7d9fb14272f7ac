// CampusAroundView: the campus-surroundings menu, pushed, with the tab bar left as it is on load:
// the list over the whole view, functions opened directly; the surroundings screens come back to
// it.
//
// Its group's ID is the user default "CampusAround"; the list is kept in `dataDict` under
// "CampusAroundData".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class CampusAroundView : public ListMenuView {
public:
    CampusAroundView();
};

}  // namespace shell
