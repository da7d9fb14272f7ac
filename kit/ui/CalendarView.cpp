/*
 * Holds one shown month and derives the day grid from it: the weekday of the 1st gives the number
 * of week rows, the view's height, the rectangle of a day and the day under a tap. Arrow taps go
 * through showMonth, which stores the month, resizes the view and only then tells the delegate, so
 * the delegate finds the new frame in place. Day taps go through selectDay.
 */
#include "kit/ui/CalendarView.h"

#include <cstdio>
#include <ctime>

#include "kit/base/Clock.h"
#include "kit/base/Lifetime.h"
#include "kit/base/RunLoop.h"

namespace kit {

CalendarDate CalendarDate::today() {
    std::time_t now = static_cast<std::time_t>(Clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

double CalendarDate::epochSeconds() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // A negative value lets mktime work out whether summer time holds on that day; a fixed 0 would
    // put midnight an hour off in summer.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

std::string CalendarDate::text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", year, month, day);
    return buf;
}

CalendarView::CalendarView(const Rect& frame) : View(frame) {
    CalendarDate t = CalendarDate::today();
    year_ = t.year;
    month_ = t.month;
    setBackgroundColor(Color::white());
    setFrame({frame.origin, {frame.width() > 0 ? frame.width() : 320, targetHeight()}});
}

void CalendarView::setDelegate(std::weak_ptr<CalendarViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Cleared so that the posted call tells the new delegate the month, unless a switch before
    // that turn has already done so. The weak pointer lets the view go away before the call runs.
    announced_ = false;
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<CalendarView>(weak.lock());
        if (self && !self->announced_)
            self->announce(false);
    });
}

int CalendarView::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[(month - 1) % 12];
}

int CalendarView::weekdayOf(const CalendarDate& d) {
    // Sakamoto's method.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, so a leap day shifts only the dates
    // after it.
    int y = d.month < 3 ? d.year - 1 : d.year;
    return (y + y / 4 - y / 100 + y / 400 + t[d.month - 1] + d.day) % 7;
}

// The blank cells before the 1st count too, and adding 6 rounds up: March 2024 starts on a Friday,
// so (5 + 31 + 6) / 7 gives 6 rows.
int CalendarView::numberOfWeeks() const {
    int lead = weekdayOf({year_, month_, 1});
    return (lead + daysInMonth(year_, month_) + 6) / 7;
}

Rect CalendarView::rectForDay(int day) const {
    if (day < 1 || day > daysInMonth(year_, month_))
        return {};
    int cell = weekdayOf({year_, month_, 1}) + day - 1;
    double w = bounds().width() / 7;
    return {w * (cell % 7), kHeaderHeight + kRowHeight * (cell / 7), w, kRowHeight};
}

void CalendarView::showMonth(int year, int month, bool animated) {
    // Months outside 1 to 12 carry into the year: month 0 of 2024 becomes December 2023, which
    // showPreviousMonth relies on in January.
    while (month > 12)
        month -= 12, ++year;
    while (month < 1)
        month += 12, --year;
    if (year == year_ && month == month_)
        return;
    year_ = year;
    month_ = month;
    marks_.clear();
    Rect f = frame();
    setFrame({f.origin, {f.width(), targetHeight()}});
    setNeedsDisplay();
    announce(animated);
}

void CalendarView::showNextMonth() {
    showMonth(year_, month_ + 1, true);
}

void CalendarView::showPreviousMonth() {
    showMonth(year_, month_ - 1, true);
}

void CalendarView::announce(bool animated) {
    auto alive = keepAlive(*this);
    auto d = delegate();
    if (!d)
        return;
    announced_ = true;
    d->switchedToMonth(*this, month_, targetHeight(), animated);
}

void CalendarView::markDates(const std::vector<int>& days) {
    marks_.clear();
    for (int d : days)
        if (d >= 1 && d <= daysInMonth(year_, month_))
            marks_.push_back(d);
    setNeedsDisplay();
}

void CalendarView::selectDay(int day) {
    if (day < 1 || day > daysInMonth(year_, month_))
        return;
    // The delegate may drop the view, and the date it is handed lies inside the view.
    auto alive = keepAlive(*this);
    selected_ = CalendarDate{year_, month_, day};
    setNeedsDisplay();
    if (auto d = delegate())
        d->dateSelected(*this, *selected_);
}

bool CalendarView::tapped(Point p) {
    double w = bounds().width();
    if (p.y < kHeaderHeight) {
        if (p.x < w / 3)
            showPreviousMonth();
        else if (p.x >= 2 * w / 3)
            showNextMonth();
        return true;
    }
    int col = static_cast<int>(p.x / (w / 7));
    int row = static_cast<int>((p.y - kHeaderHeight) / kRowHeight);
    // The inverse of rectForDay: in March 2024 the third row's first cell gives 2 * 7 + 0 - 5 + 1
    // = 10. Blank cells give a day outside the month, which selectDay ignores.
    int day = row * 7 + col - weekdayOf({year_, month_, 1}) + 1;
    selectDay(day);
    return true;
}

std::string CalendarView::describeSelf() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %04d-%02d", year_, month_);
    return View::describeSelf() + buf;
}

}  // namespace kit
