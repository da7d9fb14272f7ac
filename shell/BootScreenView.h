// BootScreenView: the guide pages of the very first start: three pictures ("0", "1", "2") side
// by side in a paging scroll view over the background "bgrepeat".
//
// Swiping through the pages stays on them; dragging the last page at least one point past the
// end of the content (whose width is three pages and two points) makes a new home root
// (AppDelegate::makeHomeRoot) the window's root, once. The screen owns its views; the scroll
// view holds the screen as its delegate without owning it. Main thread only.
#pragma once

#include <memory>

#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

namespace shell {

class BootScreenView : public kit::ViewController, public kit::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 3;

    void viewDidLoad() override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // Leaves the guide pages for the home root.
    void gotoRootViewController();

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

private:
    std::shared_ptr<kit::ScrollView> scrollView_;
    bool left_ = false;
};

}  // namespace shell
