/*
 * Converts between epoch seconds and local calendar fields, and does its date arithmetic on those
 * fields. The add methods break a time out with civil, change a field and rebuild it with timeOf;
 * addYears goes through addMonths and so shares its clamping.
 */
#include "kit/base/DateMath.h"

#include <cmath>
#include <ctime>

namespace kit {

namespace {

std::string padded(int value, size_t width) {
    std::string text = std::to_string(value);
    while (text.size() < width)
        text.insert(text.begin(), '0');
    return text;
}

}  // namespace

CivilDateTime DateMath::civil(double time) {
    // Rounds down rather than towards zero: -0.5 belongs to second -1, the last one before the
    // epoch, not to second 0.
    std::time_t seconds = static_cast<std::time_t>(std::floor(time));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

double DateMath::timeOf(const CivilDateTime& civil) {
    std::tm parts{};
    parts.tm_year = civil.year - 1900;
    parts.tm_mon = civil.month - 1;
    parts.tm_mday = civil.day;
    parts.tm_hour = civil.hour;
    parts.tm_min = civil.minute;
    parts.tm_sec = civil.second;
    // A negative value lets mktime decide whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

double DateMath::addDays(double time, int days) {
    CivilDateTime c = civil(time);
    c.day += days;
    // The calendar fields hold whole seconds, so the fraction of the original time is added back.
    return timeOf(c) + (time - std::floor(time));
}

double DateMath::addMonths(double time, int months) {
    CivilDateTime c = civil(time);
    int index = c.year * 12 + (c.month - 1) + months;
    // Months are counted from year 0: January 2014 less one month is 24167, giving year 2013 and
    // month 12. The second form rounds negative counts down, so -1 is month 12 of year -1.
    c.year = index >= 0 ? index / 12 : (index - 11) / 12;
    c.month = index - c.year * 12 + 1;
    int last = daysInMonth(c.year, c.month);
    // Without the clamp, mktime would carry 31 February over into March.
    if (c.day > last)
        c.day = last;
    return timeOf(c) + (time - std::floor(time));
}

double DateMath::addYears(double time, int years) {
    return addMonths(time, years * 12);
}

int DateMath::daysInMonth(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 30;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

std::string DateMath::format(double time, const std::string& pattern) {
    CivilDateTime c = civil(time);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch)
            ++run;
        // Stays -1 for a character that is no pattern letter, whose run is then copied as it
        // stands. Otherwise the run length is the minimum width: September is "9" for "M" and "09"
        // for "MM".
        int value = -1;
        switch (ch) {
            case 'y':
                value = c.year;
                break;
            case 'M':
                value = c.month;
                break;
            case 'd':
                value = c.day;
                break;
            case 'H':
                value = c.hour;
                break;
            case 'm':
                value = c.minute;
                break;
            case 's':
                value = c.second;
                break;
            default:
                break;
        }
        if (value < 0)
            out.append(pattern, i, run);
        else if (ch == 'y' && run == 2)
            out += padded(value % 100, 2);
        else
            out += padded(value, run);
        i += run;
    }
    return out;
}

}  // namespace kit
