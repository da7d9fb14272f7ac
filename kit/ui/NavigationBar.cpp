/*
 * Rebuilds the bar's title, left and right views from a navigation item and places them around
 * each other. showItem drops the old views, picks or makes the new ones, adds them and lays them
 * out; later layouts only reposition them, so a view needs its size before it gets here. The back
 * button sits in the left slot and reaches its action through the bar, which holds one action at a
 * time.
 */
#include "kit/ui/NavigationBar.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double kSideMargin = 8;
}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white(0.97));
}

void NavigationBar::setBarStyle(BarStyle s) {
    barStyle_ = s;
    // Only the bar's own title label follows the style; a screen's title view keeps its colours.
    if (auto label = std::dynamic_pointer_cast<Label>(title_); label && ownTitle_)
        label->setTextColor(titleColor());
}

void NavigationBar::setTintColor(const Color& c) {
    tintColor_ = c;
    if (back_)
        back_->setTitleColor(c);
}

Color NavigationBar::titleColor() const {
    return barStyle_ == BarStyle::Default ? Color::black() : Color::white();
}

void NavigationBar::showItem(NavigationItem* top, NavigationItem* previous, bool canGoBack,
                             std::function<void()> back) {
    // An item's own view may have been put under another parent since it was shown; the superview
    // check keeps it from being pulled out of there. The back button needs no entry, being the
    // left view as well.
    for (auto* v : {title_.get(), left_.get(), right_.get()})
        if (v && v->superview() == this)
            v->removeFromSuperview();
    title_.reset();
    ownTitle_ = false;
    left_.reset();
    right_.reset();
    back_.reset();
    backAction_ = std::move(back);
    if (!top)
        return;

    if (top->titleView()) {
        title_ = top->titleView();
    } else if (!top->title().empty()) {
        auto label = std::make_shared<Label>();
        label->setText(top->title());
        label->setFont(Font::boldSystemFont(17));
        label->setTextColor(titleColor());
        label->setTextAlignment(TextAlignment::Center);
        // Layout reads the label's size and never sets it, so it is fixed here.
        label->sizeToFit();
        title_ = label;
        ownTitle_ = true;
    }
    if (top->leftBarButtonItem()) {
        left_ = top->leftBarButtonItem()->view();
    } else if (canGoBack && !top->hidesBackButton()) {
        // The fallback text stands when there is no previous item, or when both its back item
        // title and its own title are empty.
        std::string text = "返回";
        if (previous) {
            if (previous->backBarButtonItem() && !previous->backBarButtonItem()->title().empty())
                text = previous->backBarButtonItem()->title();
            else if (!previous->title().empty())
                text = previous->title();
        }
        back_ = std::make_shared<Button>(ButtonType::Custom);
        back_->setTitle("< " + text);
        back_->setTitleColor(tintColor_);
        back_->sizeToFit();
        // The bar owns the button and the button owns this handler, so a strong pointer here would
        // be a cycle that keeps both alive.
        std::weak_ptr<View> weak = weak_from_this();
        back_->addAction([weak](Control&) {
            auto bar = std::static_pointer_cast<NavigationBar>(weak.lock());
            if (!bar)
                return;
            // Running the action can lead back into showItem, which replaces backAction_. The copy
            // keeps the function alive while it runs, as the locked pointer does for the bar.
            auto action = bar->backAction_;
            if (action)
                action();
        });
        left_ = back_;
    }
    if (top->rightBarButtonItem())
        right_ = top->rightBarButtonItem()->view();
    for (auto& v : {title_, left_, right_})
        if (v)
            addSubview(v);
    layoutSubviews();
}

// The side views go first because their widths set the edges between which the title may lie.
void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    double leftEdge = kSideMargin, rightEdge = b.width() - kSideMargin;
    if (left_) {
        Size s = left_->frame().size;
        left_->setFrame({kSideMargin, (b.height() - s.height) / 2, s.width, s.height});
        leftEdge = kSideMargin + s.width + kSideMargin;
    }
    if (right_) {
        Size s = right_->frame().size;
        right_->setFrame(
            {b.width() - kSideMargin - s.width, (b.height() - s.height) / 2, s.width, s.height});
        rightEdge = right_->frame().x() - kSideMargin;
    }
    if (title_) {
        Size s = title_->frame().size;
        // In a bar 320 wide, a title of 200 would be centred at 60. A left view of 80 puts the
        // left edge at 96, so the title moves there and ends at 296, short of the right edge at
        // 312.
        double x = (b.width() - s.width) / 2;
        if (x < leftEdge)
            x = leftEdge;
        // A title too wide for the gap stays at the left edge.
        if (x + s.width > rightEdge)
            x = std::max(leftEdge, rightEdge - s.width);
        title_->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
    }
}

}  // namespace kit
