// AlertLayout: where a shown alert's box, texts and buttons lie on the screen.
//
// The box is 270 points wide, centred on the screen: the title (bold, 17 points) and the message
// (13 points), each centred and wrapped by the kit's text metric, then the buttons, 44 points
// high: side by side when there are two (the cancel button left), else one under another with
// the cancel button last. A message too long for the screen is cut to fit. The renderer draws
// by this layout and the window routes clicks by it, so both agree on where a button is.
#pragma once

#include <string>
#include <vector>

#include "kit/ui/AlertView.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

namespace kit {

struct AlertLayout {
    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;
    static constexpr double kPadding = 16;

    static Font titleFont() { return Font::boldSystemFont(17); }
    static Font messageFont() { return Font::systemFont(13); }
    static Font buttonFont(bool cancel) {
        return cancel ? Font::boldSystemFont(17) : Font::systemFont(17);
    }

    // The layout of `alert` on a screen of `screen` points.
    static AlertLayout of(const AlertView& alert, Size screen);

    // The index of the button at `p` (screen points), or -1.
    int buttonAt(Point p) const;

    Rect box;
    Rect title;                 // empty when there is no title
    Rect message;               // empty when there is no message
    std::vector<Rect> buttons;  // by button index
    bool sideBySide = false;
};

}  // namespace kit
