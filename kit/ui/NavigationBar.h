// NavigationBar: the bar at the top of a navigation controller: the top screen's title (or
// title view), its left item or else a back button, and its right item.
//
// The bar shows the items its navigation controller gives it (showItem), laid out at once: the
// left view 8 points from the left edge, the right view 8 points from the right edge, both
// centred vertically, and the title centred in the bar (moved aside when it would cover them).
// The back button, made by the bar, reads the previous screen's back item title, else its
// title, else "返回", and pops one screen. Look: bar style, tint colour, bar tint colour, and a
// background image for the default bar metrics (the renderer draws it over the bar).
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationItem.h"

namespace kit {

enum class BarStyle { Default, Black, BlackTranslucent };

class NavigationBar : public View {
public:
    explicit NavigationBar(const Rect& frame = {});

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s);
    const Color& tintColor() const { return tintColor_; }
    void setTintColor(const Color& c);
    const Color& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const Color& c) { barTintColor_ = c; }
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image) { backgroundImage_ = std::move(image); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; }

    // What is shown now (null when nothing is).
    const std::shared_ptr<View>& titleView() const { return title_; }
    const std::shared_ptr<View>& leftView() const { return left_; }
    const std::shared_ptr<View>& rightView() const { return right_; }
    const std::shared_ptr<Button>& backButton() const { return back_; }

    // Shows `top` (null: nothing), with a back button when `canGoBack` and the top item neither
    // has a left item nor hides it; the back button runs `back`.
    void showItem(NavigationItem* top, NavigationItem* previous, bool canGoBack,
                  std::function<void()> back);

    void layoutSubviews() override;

private:
    Color titleColor() const;
    BarStyle barStyle_ = BarStyle::Default;
    Color tintColor_ = Color::rgba(0, 0.478, 1);
    Color barTintColor_ = Color::clear();
    std::shared_ptr<Image> backgroundImage_;
    bool translucent_ = false;
    std::shared_ptr<View> title_, left_, right_;
    bool ownTitle_ = false;  // title_ is the bar's own label made from the item's title
    std::shared_ptr<Button> back_;
    std::function<void()> backAction_;
};

}  // namespace kit
