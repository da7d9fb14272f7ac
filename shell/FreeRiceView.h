// FreeRiceView: the screen of a function not offered yet (爱心餐). After the base build it shows
// the untitled alert "此功能暂未启用 , 敬请期待" with the single button "确定" (tag 0); the button
// pops the navigation stack to its root, animated. The alert holds the screen as its delegate
// without owning it.
#pragma once

#include "core/schoolcardViewController.h"
#include "kit/ui/AlertView.h"

namespace shell {

class FreeRiceView : public core::schoolcardViewController, public kit::AlertViewDelegate {
public:
    FreeRiceView() = default;

    void viewDidLoad() override;
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;
};

}  // namespace shell
