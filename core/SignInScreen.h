// SignInScreen: what the function dispatcher needs of the sign-in screen `LoginView`, which
// derives from it: a plain screen (ViewController) whose `dataDict` takes the waiting function's
// record under `ViewControllerKey`, and the account-switching flag.
#pragma once

#include "core/ViewController.h"

namespace core {

// The `dataDict` key under which the sign-in screen holds the record of the function that waits
// for the sign-in.
inline constexpr const char* ViewControllerKey = "ViewControllerKey";

class SignInScreen : public ViewController {
public:
    bool isSwitchingSccount() const { return isSwitchingSccount_; }
    virtual void setIsSwitchingSccount(bool on) { isSwitchingSccount_ = on; }

private:
    bool isSwitchingSccount_ = false;
};

}  // namespace core
