#include "kit/ui/ShownText.h"

#include <algorithm>

#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

namespace kit {

std::string shownText(const View& view) {
    if (auto* label = dynamic_cast<const Label*>(&view))
        return label->text();
    if (auto* button = dynamic_cast<const Button*>(&view))
        return button->currentTitle();
    if (auto* field = dynamic_cast<const TextField*>(&view))
        return field->text().empty() ? field->placeholder() : field->displayedText();
    if (auto* text = dynamic_cast<const TextView*>(&view))
        return text->text();
    return "";
}

Rect shownRect(const View& view) {
    if (!view.window() || !view.isShownInWindow())
        return {};
    Rect r = view.convertRect(view.bounds(), nullptr);
    for (const View* a = view.superview(); a; a = a->superview())
        r = r.intersection(a->convertRect(a->bounds(), nullptr));
    // The keyboard, across the whole width at the bottom, covers what lies under it.
    if (auto keys = Keyboard::shownOver(*view.window()); keys && r.maxY() > keys->frame().y())
        r = {r.x(), r.y(), r.width(), std::max(0.0, keys->frame().y() - r.y())};
    return r;
}

}  // namespace kit
