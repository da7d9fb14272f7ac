// TabBar: the bar at the bottom of a tab bar controller, one item per tab.
//
// It shows the tab bar items of its controller's tabs in equal widths, the selected one
// highlighted, over its background image; screens may lay views of their own over it. A tap on
// the bar itself (not on a view laid over it) selects the tab under the tap.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/Image.h"
#include "kit/ui/TabBarItem.h"
#include "kit/ui/View.h"

namespace kit {

class TabBarController;

class TabBar : public View {
public:
    explicit TabBar(const Rect& frame = {});

    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image) { backgroundImage_ = std::move(image); }
    const Color& tintColor() const { return tintColor_; }
    void setTintColor(const Color& c) { tintColor_ = c; }
    const std::shared_ptr<Image>& selectionIndicatorImage() const { return selectionImage_; }
    void setSelectionIndicatorImage(std::shared_ptr<Image> image) {
        selectionImage_ = std::move(image);
    }

    // The items of the tabs, in order, and the selected one (-1 when there is no tab).
    std::vector<TabBarItem> items() const;
    int selectedIndex() const;

    bool tapped(Point p) override;

private:
    friend class TabBarController;
    TabBarController* controller_ = nullptr;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> selectionImage_;
    Color tintColor_ = Color::rgba(0, 0.478, 1);
};

}  // namespace kit
