// DateMath: Gregorian calendar arithmetic and date texts on kit::Clock times (seconds since the
// Unix epoch), in the device's time zone.
//
// A civil date-time is broken out with the C library's local time rules; arithmetic moves the
// calendar fields and builds the time again, so a day back across a daylight-saving change is
// still the same wall-clock time. A month or year step that lands past the end of a month is
// clamped to its last day (a month back from 31 March is the last day of February). Patterns
// use the calendar year (never the ISO week year).
#pragma once

#include <string>

namespace kit {

struct CivilDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class DateMath {
public:
    // The civil date-time of `time` in the device's time zone.
    static CivilDateTime civil(double time);
    // The time of a civil date-time in the device's time zone (fields out of range are
    // normalised: day 0 is the last day of the month before).
    static double timeOf(const CivilDateTime& civil);

    static double addDays(double time, int days);
    // Moves by whole months, clamping the day to the length of the target month.
    static double addMonths(double time, int months);
    static double addYears(double time, int years);

    static int daysInMonth(int year, int month);

    // Formats `time` by `pattern`: "yyyy" calendar year, "MM" two-digit month, "M" month,
    // "dd" two-digit day, "d" day, "HH" hour, "mm" minute, "ss" second; other characters are
    // copied ("yyyyMMdd" gives "20140905", "yyyy/MM/dd" gives "2014/09/05").
    static std::string format(double time, const std::string& pattern);
};

}  // namespace kit
