// What a view shows a person. The text: a label's text, a button's current title, a text field's
// text as it shows it (dots for secure entry, so a password is never read out; its placeholder
// while empty), a text view's text; empty for any other view. The test driver and the script
// runner find views by it, and it is all they ever print of a field. The texts a view draws
// itself are found by drawnTexts.
#pragma once

#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

std::string shownText(const View& view);

// A text that a view draws itself rather than through a subview (a month calendar's title,
// weekday names and day numbers; a tab bar's item titles), with the part of the view's bounds
// that a tap on it reaches.
struct DrawnText {
    std::string text;
    Rect rect;
};
std::vector<DrawnText> drawnTexts(const View& view);

// The part of the view's bounds that shows in its window, in window coordinates (cut by every
// ancestor's bounds, and above the window's keyboard while it shows); empty when the view is not
// shown in a window or lies wholly under the keyboard.
Rect shownRect(const View& view);

}  // namespace kit
