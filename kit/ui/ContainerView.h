// ContainerView: the root view of a container controller (navigation, tab bar), whose layout of
// bars and child screens is done by the controller when the view is resized.
#pragma once

#include <functional>

#include "kit/ui/View.h"

namespace kit {

class ContainerView : public View {
public:
    using View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout)
            onLayout();
    }
};

}  // namespace kit
