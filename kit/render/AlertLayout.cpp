/*
 * Computes an alert's rectangles from its texts and the screen size, and finds the button under a
 * point. of() stacks the parts downwards from the box's own top, and shifts the texts into place
 * once the total height, and so the box's position, is known.
 */
#include "kit/render/AlertLayout.h"

#include <algorithm>

namespace kit {

AlertLayout AlertLayout::of(const AlertView& alert, Size screen) {
    AlertLayout layout;
    double textWidth = kWidth - 2 * kPadding;
    double y = kPadding + 4;
    if (!alert.title().empty()) {
        Size s = titleFont().sizeOfText(alert.title(), textWidth);
        layout.title = {kPadding, y, textWidth, s.height};
        y += s.height + 4;
    }
    int count = alert.numberOfButtons();
    layout.sideBySide = count == 2;
    double buttonsHeight = (layout.sideBySide ? 1 : count) * kButtonHeight;
    if (!alert.message().empty()) {
        // What is left of the screen (20 points above and below the box) bounds the message.
        double room = screen.height - 40 - y - kPadding - buttonsHeight;
        // When the screen leaves no room, the message still gets the height of one line.
        Size s = messageFont().sizeOfText(alert.message(), textWidth, LineBreakMode::WordWrap,
                                          std::max(room, messageFont().lineHeight()));
        layout.message = {kPadding, y, textWidth, s.height};
        y += s.height;
    }
    y += kPadding + 4;
    double height = y + buttonsHeight;
    double left = (screen.width - kWidth) / 2;
    // A 180-point box on a 480-point screen starts at 150. A box too tall to centre starts at 20
    // and grows downwards.
    double top = std::max(20.0, (screen.height - height) / 2);
    layout.box = {left, top, kWidth, height};
    layout.title = layout.title.offsetBy(left, top);
    layout.message = layout.message.offsetBy(left, top);
    layout.buttons.resize(static_cast<size_t>(count));
    double buttonsTop = top + y;
    if (layout.sideBySide) {
        layout.buttons[0] = {left, buttonsTop, kWidth / 2, kButtonHeight};
        layout.buttons[1] = {left + kWidth / 2, buttonsTop, kWidth / 2, kButtonHeight};
        return layout;
    }
    int cancel = alert.cancelButtonIndex();
    int row = 0;
    for (int i = 0; i < count; ++i) {
        // Rectangles are stored by button index, whatever the row: with three buttons and cancel
        // at 0, buttons 1 and 2 take rows 0 and 1, and cancel row 2.
        if (i == cancel)
            continue;
        layout.buttons[static_cast<size_t>(i)] = {left, buttonsTop + row * kButtonHeight, kWidth,
                                                  kButtonHeight};
        ++row;
    }
    if (cancel >= 0 && cancel < count)
        layout.buttons[static_cast<size_t>(cancel)] = {left, buttonsTop + row * kButtonHeight,
                                                       kWidth, kButtonHeight};
    return layout;
}

// On an edge that two buttons might both claim, the lower index wins.
int AlertLayout::buttonAt(Point p) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].contains(p))
            return static_cast<int>(i);
    return -1;
}

}  // namespace kit
