// AutoPayView: the menu of the payment centre, a tab's first screen: the strip over the list,
// functions opened directly.
//
// Its group's ID is the user default "AutoPay"; the list is kept in `dataDict` under
// "Payment_Data".
#pragma once

#include "shell/ListMenuView.h"

namespace shell {

class AutoPayView : public ListMenuView {
public:
    AutoPayView();
};

}  // namespace shell
