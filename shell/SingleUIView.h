// SingleUIView: the home root of the single-page look (`FirstPage` "0"), inside the client's
// navigation controller.
//
// At load it lists every function point that is not top-level in one grid (group points and
// their children side by side, no permission filter) and rewrites each listed code's sign-in
// flag "%@login" from the stored points; the list is not built again while the screen lives.
// The bar's right button opens the settings screen `SystemSetView`. A tapped function opens
// through the sign-in check; a failed check shows nothing and leaves the indicator running so
// that the user may tap again. Its appearance step does nothing. The screen owns its list.
#pragma once

#include <memory>

#include "kit/base/Json.h"
#include "kit/ui/Button.h"
#include "shell/GridMenuView.h"

namespace shell {

class SingleUIView : public GridMenuView {
public:
    SingleUIView() = default;

    // The list of the grid: function records with `id` and `ParentID` besides the six keys.
    const kit::Json& AllFunction() const { return allFunctionArray(); }

    void viewDidLoad() override;
    // Nothing: neither the header nor its visibility rules are refreshed.
    void viewWillAppear(bool animated) override;

    // The records of every stored point below the top level, in stored order; sets the sign-in
    // flag of each listed code to the point's `IsNeedLogin` text.
    kit::Json toObtainTheParentFunctionPoint();
    // The settings button: pushes `SystemSetView`.
    void btnClick(kit::Button& sender);

    void downLoadComplete(core::HttpDownLoad& request) override;
    // Nothing: the indicator keeps running and the user may tap again.
    void downLoadFailed(core::HttpDownLoad& request) override;

protected:
    double gridRowHeight() const override { return 100; }
    kit::Point indicatorOffset() const override { return {33.5, 33.5}; }
    void openRecord(const kit::Json& record) override;
};

}  // namespace shell
