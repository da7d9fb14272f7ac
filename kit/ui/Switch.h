// Switch: an on/off control, 51 by 31 points. A tap flips it and sends ValueChanged;
// setOn() changes it without sending anything.
#pragma once

#include "kit/ui/Control.h"

namespace kit {

class Switch : public Control {
public:
    explicit Switch(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& c) { onTint_ = c; }

    bool tapped(Point p) override;
    std::string describeSelf() const override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgba(0.3, 0.85, 0.39);
};

}  // namespace kit
