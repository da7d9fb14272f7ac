// FeeQueryView: the screen of a function not offered yet (费用查询). After the base build it shows
// the untitled alert "暂未启用 , 敬请期待" with the single button "OK" (tag 0); the button pops the
// navigation stack to its root, animated. The alert holds the screen as its delegate without owning
// it.
#pragma once

#include "core/schoolcardViewController.h"
#include "kit/ui/AlertView.h"

namespace shell {

class FeeQueryView : public core::schoolcardViewController, public kit::AlertViewDelegate {
public:
    FeeQueryView() = default;

    void viewDidLoad() override;
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;
};

}  // namespace shell
