// Toast: a short message shown over a view for a few seconds, or an activity toast (a spinner
// with an optional text) shown until it is hidden.
//
// A text toast lies near the bottom of the view, centred, at most 80% of its width, and goes
// away after `duration` seconds of the Clock (a one-shot Timer). An activity toast lies in the
// middle of the view; hideActivity() takes the activity toasts of that view away and leaves its
// text toasts. Toasts are subviews of the view they are shown on (the view owns them).
// A toast comes in fading (kFadeSeconds) where animations play in time. history() lists the texts
// of every text toast shown since resetShared(), for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

class Timer;

class Toast : public View {
public:
    static constexpr double kDefaultDuration = 3.0;
    static constexpr double kFadeSeconds = 0.2;

    static std::shared_ptr<Toast> show(View& view, const std::string& text,
                                       double duration = kDefaultDuration);
    static std::shared_ptr<Toast> showActivity(View& view, const std::string& text = "");
    static void hideActivity(View& view);
    // The toasts now on the view (directly).
    static std::vector<std::shared_ptr<Toast>> toastsOn(const View& view);

    static const std::vector<std::string>& history();
    static void resetShared();

    Toast(const std::string& text, bool activity);
    ~Toast() override;

    const std::string& text() const { return text_; }
    bool isActivity() const { return activity_; }
    void hide();

    std::string describeSelf() const override;

private:
    void layoutIn(const View& view);
    void fadeIn();
    std::string text_;
    bool activity_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<View> spinner_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace kit
