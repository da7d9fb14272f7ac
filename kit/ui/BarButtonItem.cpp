/*
 * The button is made at the first view() call and kept; until then the setters only store values,
 * which view() applies, and afterwards setTitle and setEnabled also update the button. A tap goes
 * from the button's action to trigger(), which runs the item's own list.
 */
#include "kit/ui/BarButtonItem.h"
#include "kit/base/Lifetime.h"

namespace kit {

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : customView_(std::move(customView)) {}

BarButtonItem::BarButtonItem(const std::string& title, Style style, Action action)
    : title_(title), style_(style) {
    addAction(std::move(action));
}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, Style style, Action action)
    : image_(std::move(image)), style_(style) {
    addAction(std::move(action));
}

void BarButtonItem::setTitle(const std::string& title) {
    title_ = title;
    if (button_) {
        button_->setTitle(title);
        button_->sizeToFit();
    }
}

void BarButtonItem::setEnabled(bool on) {
    enabled_ = on;
    if (button_)
        button_->setEnabled(on);
}

void BarButtonItem::addAction(Action action) {
    if (action)
        actions_.push_back(std::move(action));
}

void BarButtonItem::trigger() {
    if (!enabled_)
        return;
    auto alive = keepAlive(*this);
    // A copy, so an action may add others while the loop runs; those run from the next trigger on.
    auto actions = actions_;
    for (auto& a : actions)
        a(*this);
}

std::shared_ptr<View> BarButtonItem::view() {
    // A custom view wins and is handed out untouched: no action is attached to it, and setEnabled
    // does not reach it.
    if (customView_)
        return customView_;
    if (!button_) {
        button_ = std::make_shared<Button>(ButtonType::Custom);
        button_->titleLabel()->setFont(Font::systemFont(16));
        if (!title_.empty())
            button_->setTitle(title_);
        if (image_)
            button_->setImage(image_);
        button_->setEnabled(enabled_);
        button_->setContentEdgeInsets({0, 5, 0, 5});
        button_->sizeToFit();
        // The item owns the button and the button owns this action, so a strong pointer would keep
        // both alive for good.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addAction([weak](Control&) {
            if (auto item = weak.lock())
                item->trigger();
        });
    }
    return button_;
}

}  // namespace kit
