// CalendarView: a month calendar: the month's name between a previous and a next arrow, the
// weekday names, and one row of seven days (Sunday first) per week.
//
// It is 320 points wide (its frame's width) and 60 + 44 × weeks high: the height follows the
// month shown. It starts on the current month (by the Clock, in the device's time zone) and
// tells its delegate of every month it switches to, and of the month shown at the next turn of
// the run loop after the delegate is set (unless a switch told it already). A tap on an arrow
// switches the month; a tap on a day selects it and tells the delegate. Marks are day numbers of
// the month shown, cleared when the month changes. The delegate is held without owning it.
#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class CalendarView;

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;

    // Today in the device's time zone, by the Clock.
    static CalendarDate today();
    // Local midnight at the start of the day, in epoch seconds.
    double epochSeconds() const;
    // "yyyy/MM/dd".
    std::string text() const;
    auto operator<=>(const CalendarDate&) const = default;
};

class CalendarViewDelegate {
public:
    virtual ~CalendarViewDelegate() = default;
    virtual void switchedToMonth(CalendarView&, int month, double targetHeight, bool animated) {
        (void)month, (void)targetHeight, (void)animated;
    }
    virtual void dateSelected(CalendarView&, const CalendarDate& date) { (void)date; }
};

class CalendarView : public View {
public:
    static constexpr double kHeaderHeight = 60;
    static constexpr double kRowHeight = 44;

    explicit CalendarView(const Rect& frame = {});

    std::shared_ptr<CalendarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CalendarViewDelegate> delegate);

    int year() const { return year_; }
    int month() const { return month_; }
    void showMonth(int year, int month, bool animated = false);
    void showNextMonth();
    void showPreviousMonth();

    static int daysInMonth(int year, int month);
    // 0 for Sunday to 6 for Saturday.
    static int weekdayOf(const CalendarDate& date);
    int numberOfWeeks() const;
    double targetHeight() const { return kHeaderHeight + kRowHeight * numberOfWeeks(); }
    // Where a day of the shown month lies (empty for a day outside it).
    Rect rectForDay(int day) const;

    void markDates(const std::vector<int>& days);
    const std::vector<int>& markedDates() const { return marks_; }
    const std::optional<CalendarDate>& selectedDate() const { return selected_; }
    // The user picks a day of the shown month (out-of-month days are ignored).
    void selectDay(int day);

    bool tapped(Point p) override;
    std::string describeSelf() const override;

private:
    void announce(bool animated);
    std::weak_ptr<CalendarViewDelegate> delegate_;
    bool announced_ = false;
    int year_, month_;
    std::vector<int> marks_;
    std::optional<CalendarDate> selected_;
};

}  // namespace kit
