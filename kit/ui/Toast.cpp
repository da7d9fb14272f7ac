/*
 * Builds a toast as an ordinary subview, so the view it is shown on owns it and removing it from
 * that view ends its showing. Both ways of showing run in the same order: construct, lay out
 * against the host's bounds, add, fade in. A text toast then also gets a one-shot timer that hides
 * it and an entry in a process-wide history, while an activity toast gets neither and stays until
 * something hides it.
 */
#include "kit/ui/Toast.h"

#include <algorithm>

#include "kit/base/Timer.h"
#include "kit/ui/ActivityIndicator.h"

namespace kit {

namespace {

constexpr double kPadding = 10;

std::vector<std::string>& historyList() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

Toast::Toast(const std::string& text, bool activity) : text_(text), activity_(activity) {
    setBackgroundColor(Color::black().withAlpha(0.8));
    setCornerRadius(10);
    // hitTest() passes over the toast and its subviews, so touches reach what lies beneath.
    setUserInteractionEnabled(false);
    label_ = std::make_shared<Label>();
    label_->setText(text);
    label_->setFont(Font::systemFont(16));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    label_->setHidden(text.empty());
    addSubview(label_);
    if (activity) {
        auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
        spinner->startAnimating();
        spinner_ = spinner;
        addSubview(spinner_);
    }
}

Toast::~Toast() {
    // Covers a toast dropped without hide(), for instance along with its view.
    if (timer_)
        timer_->invalidate();
}

// The toast keeps its place as the view it is shown on is resized (autoresizing): a screen's view
// that shows a toast before it is shortened under its bars shows it where it belongs on the
// shortened view, centred across and near its bottom (an activity toast in its middle).
void Toast::layoutIn(const View& view) {
    Size room = view.bounds().size;
    const Font& font = label_->font();
    // Padding comes off the wrapping width and is added back below: in a view 320 wide the text
    // gets 256 - 20 = 236, and the toast is at most 256.
    Size text = font.sizeOfText(text_, room.width * 0.8 - 2 * kPadding);
    if (activity_) {
        double w = std::max(100.0, text.width + 2 * kPadding);
        // With text 20 high the box is 120 high: spinner centred at 50, label from 80 to 100, 20
        // left below.
        double h = 100 + (text_.empty() ? 0 : text.height);
        setFrame({(room.width - w) / 2, (room.height - h) / 2, w, h});
        setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                            FlexibleBottomMargin);
        spinner_->setCenter({w / 2, 50});
        label_->setFrame({kPadding, 80, w - 2 * kPadding, text.height});
        return;
    }
    double w = text.width + 2 * kPadding, h = text.height + 2 * kPadding;
    setFrame({(room.width - w) / 2, room.height - 10 - h, w, h});
    // The bottom margin is not flexible, so the gap of 10 below survives a resize.
    setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    label_->setFrame({kPadding, kPadding, text.width, text.height});
}

std::shared_ptr<Toast> Toast::show(View& view, const std::string& text, double duration) {
    auto toast = std::make_shared<Toast>(text, false);
    toast->layoutIn(view);
    view.addSubview(toast);
    toast->fadeIn();
    historyList().push_back(text);
    // The toast holds the timer, so a strong capture here would tie the two in a cycle.
    std::weak_ptr<View> weak = toast;
    toast->timer_ = Timer::scheduled(duration, false, [weak](Timer&) {
        if (auto t = std::static_pointer_cast<Toast>(weak.lock()))
            t->hide();
    });
    return toast;
}

std::shared_ptr<Toast> Toast::showActivity(View& view, const std::string& text) {
    auto toast = std::make_shared<Toast>(text, true);
    toast->layoutIn(view);
    view.addSubview(toast);
    toast->fadeIn();
    return toast;
}

void Toast::hideActivity(View& view) {
    // toastsOn() returns a copy, so hide() can change the subviews during the loop.
    for (auto& t : toastsOn(view))
        if (t->isActivity())
            t->hide();
}

std::vector<std::shared_ptr<Toast>> Toast::toastsOn(const View& view) {
    std::vector<std::shared_ptr<Toast>> out;
    for (const auto& v : view.subviews())
        if (auto t = std::dynamic_pointer_cast<Toast>(v))
            out.push_back(t);
    return out;
}

void Toast::fadeIn() {
    // Shown at once (alpha 1 is the state), drawn fading in where animations play in time.
    setAlpha(0);
    View::animate(kFadeSeconds, [this] { setAlpha(1); });
}

void Toast::hide() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // Last, because the superview may hold the final reference to this toast.
    removeFromSuperview();
}

const std::vector<std::string>& Toast::history() {
    // This is the live list, not a snapshot: later toasts and resetShared() change it under the
    // caller.
    return historyList();
}

void Toast::resetShared() {
    historyList().clear();
}

std::string Toast::describeSelf() const {
    return View::describeSelf() + (activity_ ? " activity" : "") + " \"" + text_ + "\"";
}

}  // namespace kit
