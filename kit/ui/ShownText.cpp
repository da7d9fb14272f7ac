/*
 * Reads what a view shows by testing its type with dynamic_cast, so a subclass counts as its base
 * and any other type yields no text. The rectangles from drawnTexts are in the view's own
 * coordinates while shownRect answers in window coordinates, so convert one before comparing them.
 */
#include "kit/ui/ShownText.h"

#include <algorithm>

#include "kit/ui/Button.h"
#include "kit/ui/CalendarView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TabBar.h"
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

std::vector<DrawnText> drawnTexts(const View& view) {
    std::vector<DrawnText> out;
    if (auto* calendar = dynamic_cast<const CalendarView*>(&view)) {
        double w = calendar->bounds().width();
        out.push_back(
            {std::to_string(calendar->year()) + "年" + std::to_string(calendar->month()) + "月",
             {0, 4, w, 32}});
        static const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
        for (int i = 0; i < 7; ++i)
            out.push_back({kWeekdays[i], {i * w / 7, 40, w / 7, 20}});
        int days = CalendarView::daysInMonth(calendar->year(), calendar->month());
        for (int d = 1; d <= days; ++d)
            out.push_back({std::to_string(d), calendar->rectForDay(d)});
    } else if (auto* bar = dynamic_cast<const TabBar*>(&view)) {
        std::vector<TabBarItem> items = bar->items();
        Rect b = bar->bounds();
        // Five tabs in 320 points give slots of 64, the third starting at 128. An untitled item
        // adds no text but keeps its slot, and an empty bar skips the division.
        double slot = items.empty() ? 0 : b.width() / static_cast<double>(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i].title.empty())
                out.push_back({items[i].title, {b.x() + i * slot, b.y(), slot, b.height()}});
    }
    return out;
}

Rect shownRect(const View& view) {
    // Past this test the window is known to exist, which the keyboard lookup below relies on.
    if (!view.window() || !view.isShownInWindow())
        return {};
    // Each ancestor cuts the rectangle, whether or not it clips its subviews.
    Rect r = view.convertRect(view.bounds(), nullptr);
    for (const View* a = view.superview(); a; a = a->superview())
        r = r.intersection(a->convertRect(a->bounds(), nullptr));
    // The keyboard, across the whole width at the bottom, covers what lies under it.
    if (auto keys = Keyboard::shownOver(*view.window()); keys && r.maxY() > keys->frame().y())
        r = {r.x(), r.y(), r.width(), std::max(0.0, keys->frame().y() - r.y())};
    // With the keyboard's top at 300, a rectangle from 280 to 340 is left 20 high, and one
    // starting at 310 becomes 0 high rather than -10.
    return r;
}

}  // namespace kit
