// ViewController: the base of the client's plain screens and pickers (the sign-in screen, the
// about page, the pay-type and fee-type pickers...).
//
// The build (viewDidLoad, which subclasses call first) sets the page colour "#f4f4f4", puts the
// screen's title into a white title label in the navigation bar, replaces the bar's back button
// with the client's own (running backAction) and starts a black activity indicator `aiv` in the
// middle of the view; subclasses stop it when their data has come. The screen keeps its request
// objects and data in `dataDict` and answers its requests as HttpDownLoadDelegate; the default
// failure stops the indicator, hides the activity toast and shows the toast "连接失败".
//
// `dataDict`, `aiv`, the title label, startRequest and the back hold come from ScreenState. The
// screen lives in a shared_ptr and is the request objects' delegate without being owned by them;
// its teardown drops `dataDict`, which cancels the requests still running, so a screen that has
// gone gets no call.
#pragma once

#include <string>

#include "core/HttpDownLoad.h"
#include "core/ScreenState.h"
#include "kit/ui/ViewController.h"

namespace core {

class ViewController : public kit::ViewController, public ScreenState, public HttpDownLoadDelegate {
public:
    ViewController() = default;

    void viewDidLoad() override;
    // Also shown in the title label once the view is loaded.
    void setTitle(const std::string& title) override;

    void downLoadComplete(HttpDownLoad& request) override;
    void downLoadFailed(HttpDownLoad& request) override;
    // Pops this screen, animated.
    void backAction() override;
};

}  // namespace core
