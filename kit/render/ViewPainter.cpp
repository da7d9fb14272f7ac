#include "kit/render/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/base/Clock.h"
#include "kit/render/WebPageCanvas.h"
#include "kit/render/WebPageTiles.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/CalendarView.h"
#include "kit/ui/ClearButton.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/WebPageView.h"

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Color kTint = Color::rgba(0, 0.478, 1);
const Color kPlaceholderText = Color::white(0.7);
const Color kAccessoryGray = Color::rgba(0.78, 0.78, 0.8);

// The truncating modes and Clip say nothing about where to break, so they wrap by words.
LineBreakMode wrapModeOf(LineBreakMode m) {
    return m == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
}

bool truncates(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail ||
           m == LineBreakMode::TruncateMiddle;
}

void paintLabel(Label& label, Canvas& canvas) {
    std::vector<std::string> lines = label.lines();
    if (lines.empty())
        return;
    Font font = label.fittedFont();
    Color color = label.isHighlighted() ? label.highlightedTextColor() : label.textColor();
    if (!label.isEnabled())
        color = color.withAlpha(color.a * 0.45);
    // Only the vertical start comes from the text rectangle. Each row spans the full width of the
    // label, so that alignment works across all of it; with a start of 4 and a line height of 20
    // the rows lie at 4, 24 and 44.
    Rect area = label.textRect();
    double lineHeight = font.lineHeight();
    double width = label.bounds().width();
    // Lines the line limit leaves out go into the last line, which the tail mode ellipsizes.
    std::vector<std::string> all;
    if (label.numberOfLines() != 1)
        all = font.wrap(label.text(), width, wrapModeOf(label.lineBreakMode()));
    // For a one-line label the wrapped list stays empty, so nothing counts as cut and its line is
    // drawn in the label's own mode.
    bool cut = all.size() > lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = lines[i];
        LineBreakMode mode = label.lineBreakMode();
        bool last = i + 1 == lines.size();
        if (last && cut) {
            // With five wrapped lines and a limit of two, the second row gets lines two to five
            // joined together. That makes it too wide for the box, which is what brings out the
            // ellipsis in drawLine(). A head or middle mode is kept; a mode that does not truncate
            // is changed to the tail mode.
            for (size_t j = i + 1; j < all.size(); ++j)
                text += all[j];
            if (!truncates(mode))
                mode = LineBreakMode::TruncateTail;
        } else if (label.numberOfLines() != 1 && !truncates(mode)) {
            mode = LineBreakMode::Clip;
        }
        Rect box{0, area.y() + i * lineHeight, width, lineHeight};
        canvas.text().drawLine(text, font, color, box, label.textAlignment(), mode);
    }
}

void paintImageView(ImageView& view, Canvas& canvas) {
    auto image = view.currentImage();
    if (!image)
        return;
    canvas.drawImage(image, view.imageRect());
}

void paintClearButton(Canvas& canvas, const Rect& r) {
    canvas.fillEllipse(r, Color::white(0.72));
    // Half the extent of the cross: in the 19 point circle the strokes reach 4.18 points from the
    // middle each way.
    double d = r.width() * 0.22;
    Color white = Color::white();
    canvas.strokeLine({r.midX() - d, r.midY() - d}, {r.midX() + d, r.midY() + d}, 1.5, white);
    canvas.strokeLine({r.midX() - d, r.midY() + d}, {r.midX() + d, r.midY() - d}, 1.5, white);
}

// Where a field's text lies: right of the left view and inside the border, left of the clear
// button and the right view.
Rect fieldTextRect(TextField& field) {
    // Each neighbour can only narrow the space. A bordered field 200 wide with a clear button and
    // no side views starts its text at 7 and ends it at 170, four points before the button at 174.
    // If the neighbours leave no room, the width is 0 rather than negative.
    Rect b = field.bounds();
    double pad = field.borderStyle() == TextBorderStyle::None ? 0 : 7;
    double left = b.x() + pad;
    if (field.isLeftViewShown() && field.leftView())
        left = std::max(left, field.leftView()->frame().maxX() + 2);
    double right = b.maxX() - pad;
    if (field.isRightViewShown() && field.rightView())
        right = std::min(right, field.rightView()->frame().x() - 2);
    if (field.isClearButtonShown())
        right = std::min(right, clearButtonRect(field).x() - 4);
    return {left, b.y(), std::max(0.0, right - left), b.height()};
}

void paintTextField(TextField& field, Canvas& canvas) {
    Rect b = field.bounds();
    switch (field.borderStyle()) {
        case TextBorderStyle::RoundedRect:
            canvas.strokeRoundedRect(b, 5, 1, Color::white(0.8));
            break;
        case TextBorderStyle::Line:
            canvas.strokeRoundedRect(b, 0, 1, Color::white(0.2));
            break;
        case TextBorderStyle::Bezel:
            canvas.strokeRoundedRect(b, 0, 1, Color::white(0.55));
            canvas.fillRect({b.x() + 1, b.y() + 1, b.width() - 2, 1}, Color::white(0.75));
            break;
        case TextBorderStyle::None:
            break;
    }
    Rect area = fieldTextRect(field);
    const Font& font = field.font();
    double lineHeight = font.lineHeight();
    // The text is centred vertically unless the field asks for top or bottom. At the top, a
    // bordered field keeps 4 points clear of its border.
    double top = area.y() + (area.height() - lineHeight) / 2;
    if (field.contentVerticalAlignment() == Control::VerticalAlignment::Top)
        top = area.y() + (field.borderStyle() == TextBorderStyle::None ? 0 : 4);
    else if (field.contentVerticalAlignment() == Control::VerticalAlignment::Bottom)
        top = area.maxY() - lineHeight;
    Rect line{area.x(), top, area.width(), lineHeight};
    std::string shown = field.displayedText();
    canvas.save();
    // Set after the border is drawn, so the border is not cut. The extra 2 points leave room for
    // the caret when it stands at the right end of the text area.
    canvas.clipTo({area.x(), b.y(), area.width() + 2, b.height()});
    if (shown.empty()) {
        canvas.text().drawLine(field.placeholder(), font, kPlaceholderText, line,
                               field.textAlignment(), LineBreakMode::TruncateTail);
    } else {
        // A text too wide for the field is clipped, not shortened, and drawLine() then starts it
        // at the left whatever the alignment.
        canvas.text().drawLine(shown, font, field.textColor(), line, field.textAlignment(),
                               LineBreakMode::Clip);
    }
    if (field.isEditing()) {
        // The caret stands behind the text, but no further than the end of the area. In an area
        // 100 wide starting at 7, a text of 60 puts it at 67 and one of 140 at 107. An empty field
        // uses width 0, so the caret goes to the start, middle or end as the alignment says.
        double width =
            shown.empty() ? 0 : std::min(area.width(), canvas.text().widthOf(shown, font));
        double x = line.x() + width;
        if (field.textAlignment() == TextAlignment::Center)
            x = line.midX() + width / 2;
        else if (field.textAlignment() == TextAlignment::Right)
            x = line.maxX();
        canvas.fillRect({x, line.y() + lineHeight * 0.08, 2, lineHeight * 0.84}, kTint);
    }
    // The clip must be lifted before the clear button is drawn, because the button lies outside
    // the text area.
    canvas.restore();
    if (field.isClearButtonShown())
        paintClearButton(canvas, clearButtonRect(field));
}

void paintTextView(TextView& view, Canvas& canvas) {
    Rect b = view.bounds();
    // The text keeps 8 points clear on each side, hence the 16. Taking the larger of the content
    // height and the lower edge of the bounds gives drawParagraph(), which clips to its box, a box
    // that reaches down to whichever is lower.
    double height = std::max(view.contentSize().height, b.maxY()) - 16;
    Rect box{8, 8, std::max(0.0, b.width() - 16), std::max(0.0, height)};
    canvas.text().drawParagraph(view.text(), view.font(), view.textColor(), box,
                                view.textAlignment());
}

// The part of a laid-out page that can be seen, from the page's tiles or straight.
void paintWebPage(WebPageView& page, Canvas& canvas, bool fromTiles) {
    if (!page.hasPage())
        return;
    Rect visible = canvas.clipExtents().intersection(page.bounds());
    if (visible.isEmpty())
        return;
    if (fromTiles) {
        WebPageTiles::of(page).draw(page, canvas, visible);
        return;
    }
    WebPageCanvas painter(canvas, page.pageScale());
    page.paint(painter, visible);
}

void paintSwitch(Switch& sw, Canvas& canvas) {
    Rect b = sw.bounds();
    double h = b.height(), r = h / 2;
    if (sw.isOn()) {
        canvas.fillRoundedRect(b, r, sw.onTintColor());
    } else {
        canvas.fillRoundedRect(b, r, Color::white());
        canvas.strokeRoundedRect(b, r, 1.5, Color::white(0.9));
    }
    // The knob leaves a margin of 1.5 all round. A switch of 51 by 31 has a knob of 28, at x 1.5
    // when off and 21.5 when on.
    double knob = h - 3;
    double x = sw.isOn() ? b.maxX() - 1.5 - knob : b.x() + 1.5;
    Rect k{x, b.y() + 1.5, knob, knob};
    // The shadow is the same circle one point lower, and it must come before the knob that covers
    // it.
    canvas.fillEllipse(k.offsetBy(0, 1), Color::black().withAlpha(0.12));
    canvas.fillEllipse(k, Color::white());
    canvas.strokeRoundedRect(k, knob / 2, 0.5, Color::white(0.85));
}

void paintPageControl(PageControl& pages, Canvas& canvas) {
    int n = pages.numberOfPages();
    if (n <= 0 || (n == 1 && pages.hidesForSinglePage()))
        return;
    const double dot = 7, step = 16;
    Rect b = pages.bounds();
    // There are n - 1 steps between n dots, plus the width of the last one. Three dots take 39
    // points; in bounds 100 wide they start at 30.5, 46.5 and 62.5. A row wider than the bounds
    // sticks out equally on both sides.
    double total = (n - 1) * step + dot;
    double x = b.x() + (b.width() - total) / 2;
    double y = b.midY() - dot / 2;
    for (int i = 0; i < n; ++i) {
        const Color& c = i == pages.currentPage() ? pages.currentPageIndicatorTintColor()
                                                  : pages.pageIndicatorTintColor();
        canvas.fillEllipse({x + i * step, y, dot, dot}, c);
    }
}

void paintSpinner(ActivityIndicator& spinner, Canvas& canvas, bool& animation) {
    Rect b = spinner.bounds();
    double outer = std::min(b.width(), b.height()) / 2;
    if (outer <= 0)
        return;
    double inner = outer * 0.5;
    double width = std::max(1.0, outer * 0.17);
    // A running spinner turns with the clock: one turn a second, in twelve steps.
    int phase = 0;
    if (spinner.isAnimating()) {
        // Raised only for a spinner that is animating and has a size; a stopped one is drawn at
        // phase 0 and leaves the flag as it was.
        animation = true;
        // The fraction of the current second picks the step: a clock at 5.25 gives 0.25 * 12 = 3.
        phase = static_cast<int>(std::fmod(Clock::now(), 1.0) * 12);
    }
    for (int i = 0; i < 12; ++i) {
        // Spokes lie 30 degrees apart. Spoke 0 is at -90 degrees, the top, and since y grows
        // downwards the count runs clockwise, with spoke 3 at the right.
        double angle = (i - 3) * kPi / 6;
        // Adding 12 keeps the remainder from going negative. At phase 2, spoke 2 has age 0 and
        // full alpha, spoke 1 has age 1 and 0.93, and spoke 3 has age 11 and 0.23, so the trail
        // fades behind the turning spoke.
        int age = (phase - i + 12) % 12;  // 0: the newest spoke
        double alpha = 1.0 - age * 0.07;
        Point a{b.midX() + std::cos(angle) * inner, b.midY() + std::sin(angle) * inner};
        Point z{b.midX() + std::cos(angle) * (outer - width / 2),
                b.midY() + std::sin(angle) * (outer - width / 2)};
        canvas.strokeLine(a, z, width, spinner.color().withAlpha(spinner.color().a * alpha), true);
    }
}

void paintCalendar(CalendarView& cal, Canvas& canvas) {
    Rect b = cal.bounds();
    double w = b.width();
    char title[32];
    std::snprintf(title, sizeof title, "%d年%d月", cal.year(), cal.month());
    canvas.text().drawLine(title, Font::boldSystemFont(17), Color::black(), {0, 4, w, 32},
                           TextAlignment::Center);
    // The arrows that switch the month.
    Color arrow = kTint;
    // The arrows are centred at y 20, the middle of the title's box (4 + 32 / 2), and at one sixth
    // and five sixths of the width. Each is drawn as two strokes that meet at the tip.
    double ay = 20, aw = 6, ah = 8;
    canvas.strokeLine({w / 6 + aw / 2, ay - ah}, {w / 6 - aw / 2, ay}, 2, arrow, true);
    canvas.strokeLine({w / 6 - aw / 2, ay}, {w / 6 + aw / 2, ay + ah}, 2, arrow, true);
    canvas.strokeLine({5 * w / 6 - aw / 2, ay - ah}, {5 * w / 6 + aw / 2, ay}, 2, arrow, true);
    canvas.strokeLine({5 * w / 6 + aw / 2, ay}, {5 * w / 6 - aw / 2, ay + ah}, 2, arrow, true);
    // The headings start with Sunday, so rectForDay() has to count its columns from Sunday too, or
    // the days would stand under the wrong names.
    static const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    double column = w / 7;
    for (int i = 0; i < 7; ++i)
        canvas.text().drawLine(kWeekdays[i], Font::systemFont(12), Color::white(0.45),
                               {i * column, 40, column, 20}, TextAlignment::Center);
    // Placed one hairline above the header's lower edge, so the rule lies within the header and
    // not on the first row of days.
    canvas.fillRect({0, CalendarView::kHeaderHeight - canvas.hairline(), w, canvas.hairline()},
                    Color::white(0.8));
    CalendarDate today = CalendarDate::today();
    const auto& selected = cal.selectedDate();
    const auto& marks = cal.markedDates();
    int days = CalendarView::daysInMonth(cal.year(), cal.month());
    for (int d = 1; d <= days; ++d) {
        Rect r = cal.rectForDay(d);
        // The whole date is compared, not just the day number, so a date selected in one month
        // does not light up the same day in another.
        bool isSelected = selected && selected->year == cal.year() &&
                          selected->month == cal.month() && selected->day == d;
        bool isToday = today.year == cal.year() && today.month == cal.month() && today.day == d;
        Color text = Color::black();
        // Selection comes before today: when today is selected it shows as white on the filled
        // circle, not in red.
        if (isSelected) {
            // The circle shrinks with the row, leaving 3 points above and below: a row of 36 gives
            // 30, while one of 40 or more gives 34.
            double s = std::min(34.0, r.height() - 6);
            canvas.fillEllipse({r.midX() - s / 2, r.midY() - s / 2, s, s}, kTint);
            text = Color::white();
        } else if (isToday) {
            text = Color::red();
        }
        canvas.text().drawLine(std::to_string(d), Font::systemFont(16), text, r,
                               TextAlignment::Center);
        // Marks are plain day numbers taken to belong to the month shown. The dot ends 4 points
        // above the bottom of the day, where it can overlap the selection circle, so it turns
        // white on a selected day.
        if (std::find(marks.begin(), marks.end(), d) != marks.end())
            canvas.fillEllipse({r.midX() - 2.5, r.maxY() - 9, 5, 5},
                               isSelected ? Color::white() : Color::orange());
    }
}

void paintNavigationBar(NavigationBar& bar, Canvas& canvas) {
    Rect b = bar.bounds();
    // The bar's own tint wins. Without one, a style other than Default gets black, but only if the
    // view has no background colour that this would cover. A Default bar without a tint gets no
    // fill here.
    if (bar.barTintColor().a > 0)
        canvas.fillRect(b, bar.barTintColor());
    else if (bar.barStyle() != BarStyle::Default && bar.backgroundColor().a <= 0)
        canvas.fillRect(b, Color::black().withAlpha(bar.isTranslucent() ? 0.85 : 1));
    // Drawn last, so the image lies over whichever fill was chosen.
    if (bar.backgroundImage())
        canvas.drawImage(bar.backgroundImage(), b);
}

void paintTabBar(TabBar& bar, Canvas& canvas) {
    Rect b = bar.bounds();
    if (bar.backgroundImage())
        canvas.drawImage(bar.backgroundImage(), b);
    std::vector<TabBarItem> items = bar.items();
    if (items.empty())
        return;
    // The items share the width equally: four in a bar 320 wide get 80 each. The return above for
    // an empty list also keeps this from dividing by zero.
    double slot = b.width() / items.size();
    int selected = bar.selectedIndex();
    for (size_t i = 0; i < items.size(); ++i) {
        const TabBarItem& item = items[i];
        bool on = static_cast<int>(i) == selected;
        Rect r{b.x() + i * slot, b.y(), slot, b.height()};
        // The indicator fills the whole slot and must come before the icon and title, which are
        // drawn over it.
        if (on && bar.selectionIndicatorImage())
            canvas.drawImage(bar.selectionIndicatorImage(), r);
        // A selected item with no selected image falls back to its normal one.
        auto icon = on && item.selectedImage ? item.selectedImage : item.image;
        bool titled = !item.title.empty();
        if (icon) {
            Size s = icon->size();
            double side = 30;
            // An icon without a usable size is drawn as 30 by 30, which also keeps the divisions
            // below from meeting a zero.
            if (s.width <= 0 || s.height <= 0)
                s = {side, side};
            // Icons are shrunk to fit 30 by 30 but not enlarged: 60 by 40 gives a factor of 0.5
            // and is drawn as 30 by 20. Under a title's layout that icon starts 9 points down (4 +
            // (30 - 20) / 2); without a title it is centred in the bar.
            double f = std::min({1.0, side / s.width, side / s.height});
            Size d{s.width * f, s.height * f};
            double top = titled ? r.y() + 4 + (side - d.height) / 2 : r.midY() - d.height / 2;
            canvas.drawImage(icon, {r.midX() - d.width / 2, top, d.width, d.height});
        }
        if (titled)
            canvas.text().drawLine(item.title, Font::systemFont(10),
                                   on ? bar.tintColor() : Color::white(0.57),
                                   {r.x(), r.maxY() - 15, r.width(), 13}, TextAlignment::Center);
        if (!item.badgeValue.empty()) {
            Font font = Font::systemFont(13);
            // The badge is at least as wide as it is high, so a single narrow digit sits in a
            // circle. A text 7 wide keeps the minimum of 18; one 20 wide makes the badge 30. It
            // starts 6 points right of the middle and grows to the right.
            double w = std::max(18.0, canvas.text().widthOf(item.badgeValue, font) + 10);
            Rect badge{r.midX() + 6, r.y() + 2, w, 18};
            canvas.fillRoundedRect(badge, 9, Color::rgba(1, 0.23, 0.19));
            canvas.text().drawLine(item.badgeValue, font, Color::white(), badge,
                                   TextAlignment::Center);
        }
    }
}

void paintAccessory(TableViewCell& cell, Canvas& canvas) {
    // A custom accessory view takes the place of the drawn one, so nothing is painted under it.
    if (cell.accessoryView() || cell.accessoryType() == CellAccessory::None)
        return;
    Rect b = cell.bounds();
    double cy = b.midY();
    // All the shapes are placed back from this margin. In a cell 320 wide it is 305: the arrow
    // runs from 297 to 303.5, the checkmark from 291 to 305, and the circle from 283 to 305.
    double right = b.maxX() - 15;
    switch (cell.accessoryType()) {
        case CellAccessory::DisclosureIndicator: {
            double x = right - 8;
            canvas.strokeLine({x, cy - 6.5}, {x + 6.5, cy}, 2, kAccessoryGray, true);
            canvas.strokeLine({x + 6.5, cy}, {x, cy + 6.5}, 2, kAccessoryGray, true);
            break;
        }
        case CellAccessory::Checkmark: {
            double x = right - 14;
            canvas.strokeLine({x, cy}, {x + 5, cy + 5}, 2, kTint, true);
            canvas.strokeLine({x + 5, cy + 5}, {x + 14, cy - 6}, 2, kTint, true);
            break;
        }
        case CellAccessory::DetailDisclosureButton: {
            Rect circle{right - 22, cy - 11, 22, 22};
            canvas.strokeRoundedRect(circle, 11, 1.5, kTint);
            canvas.text().drawLine("i", Font::boldSystemFont(14), kTint, circle,
                                   TextAlignment::Center);
            break;
        }
        case CellAccessory::None:
            break;
    }
}

}  // namespace

void ViewPainter::paintBelow(View& view) {
    // Most specific kinds first: a text view is a scroll view, a field and a switch are controls.
    if (auto* label = dynamic_cast<Label*>(&view))
        return paintLabel(*label, canvas_);
    if (auto* image = dynamic_cast<ImageView*>(&view))
        return paintImageView(*image, canvas_);
    if (auto* field = dynamic_cast<TextField*>(&view))
        return paintTextField(*field, canvas_);
    if (auto* text = dynamic_cast<TextView*>(&view))
        return paintTextView(*text, canvas_);
    if (auto* page = dynamic_cast<WebPageView*>(&view))
        return paintWebPage(*page, canvas_, webPageTiles_);
    if (auto* sw = dynamic_cast<Switch*>(&view))
        return paintSwitch(*sw, canvas_);
    if (auto* pages = dynamic_cast<PageControl*>(&view))
        return paintPageControl(*pages, canvas_);
    if (auto* spinner = dynamic_cast<ActivityIndicator*>(&view))
        return paintSpinner(*spinner, canvas_, animation_);
    if (auto* calendar = dynamic_cast<CalendarView*>(&view))
        return paintCalendar(*calendar, canvas_);
    if (auto* nav = dynamic_cast<NavigationBar*>(&view))
        return paintNavigationBar(*nav, canvas_);
    if (auto* tabs = dynamic_cast<TabBar*>(&view))
        return paintTabBar(*tabs, canvas_);
}

// Cells have no branch in paintBelow(); their accessory is the one thing painted at this stage,
// and other views pass through untouched.
void ViewPainter::paintAbove(View& view) {
    if (auto* cell = dynamic_cast<TableViewCell*>(&view))
        paintAccessory(*cell, canvas_);
}

}  // namespace kit
