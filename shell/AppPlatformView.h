// AppPlatformView: the screen of a function not offered yet (应用平台). After the base build it
// shows the untitled alert "Sorry, this function is not complete" with the single button "OK" (tag
// 0); the button pops this screen, animated. The alert holds the screen as its delegate without
// owning it.
#pragma once

#include "core/ViewController.h"
#include "kit/ui/AlertView.h"

namespace shell {

class AppPlatformView : public core::ViewController, public kit::AlertViewDelegate {
public:
    AppPlatformView() = default;

    void viewDidLoad() override;
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;
};

}  // namespace shell
