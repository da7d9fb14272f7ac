// OASystemView: the signed-in user's to-do items of the office system (function code
// "OASystem"): the office item list asking for `oaType` "Tasks".
#pragma once

#include "info/OATaskListView.h"

namespace info {

class OASystemView : public OATaskListView {
public:
    std::string oaType() const override { return "Tasks"; }
};

}  // namespace info
