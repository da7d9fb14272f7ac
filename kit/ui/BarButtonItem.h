// BarButtonItem: a button in a navigation bar: a custom view of the screen's own, or a title
// (or image) the bar shows as a button that runs the item's actions.
//
// The item owns its view. Actions are std::functions or target-style member functions (see
// Target.h) taking the item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/Target.h"

namespace kit {

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { Plain, Bordered, Done };
    using Action = std::function<void(BarButtonItem&)>;

    explicit BarButtonItem(std::shared_ptr<View> customView);
    explicit BarButtonItem(const std::string& title, Style style = Style::Plain,
                           Action action = nullptr);
    explicit BarButtonItem(std::shared_ptr<Image> image, Style style = Style::Plain,
                           Action action = nullptr);

    const std::shared_ptr<View>& customView() const { return customView_; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void addAction(Action action);
    template <class T, class M>
    void addTarget(T* target, M method) {
        addAction(bindTarget<BarButtonItem>(target, method));
    }
    // Runs the actions (a tap on the item's button).
    void trigger();

    // What the bar shows: the custom view, or the button made for the title or image.
    std::shared_ptr<View> view();

private:
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    std::shared_ptr<Image> image_;
    std::string title_;
    Style style_ = Style::Plain;
    bool enabled_ = true;
    int tag_ = 0;
    std::vector<Action> actions_;
};

}  // namespace kit
