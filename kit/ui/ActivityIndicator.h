// ActivityIndicator: a spinner that runs while something is being fetched.
//
// Large-white indicators are 37 by 37 points, the others 20 by 20 (the frame given at making,
// if any, keeps its origin). With hidesWhenStopped (the default) a stopped indicator is hidden.
// The spinner's colour is the style's (white or grey) unless set.
#pragma once

#include "kit/ui/View.h"

namespace kit {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White,
                               const Rect& frame = {});

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    std::string describeSelf() const override;

private:
    ActivityIndicatorStyle style_;
    Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace kit
