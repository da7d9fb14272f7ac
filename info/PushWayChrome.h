// PushWayChrome: what the message screens change when a notification opened them: no back
// button, and the title label at (W/2 - 50, 20) of 100 by 44 (system 22, white, centred)
// showing the screen's fixed title.
#pragma once

#include <string>

#include "core/InfoViewController.h"

namespace info {

class PushWayChrome {
public:
    static void apply(core::InfoViewController& screen, const std::string& title);
};

}  // namespace info
