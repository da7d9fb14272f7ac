// Calendar arithmetic and date texts in the device's time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "kit/base/DateMath.h"

namespace {

class DateMathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // China Standard Time, as a POSIX rule: no time-zone database needed.
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    static double at(int y, int m, int d, int hh = 10) {
        return kit::DateMath::timeOf({y, m, d, hh, 20, 30});
    }
};

TEST_F(DateMathTest, StepsDaysMonthsAndYears) {
    using kit::DateMath;
    struct Case {
        double from;
        int days, months, years;
        const char* expected;
    } cases[] = {
        {at(2014, 9, 5), -4, 0, 0, "20140901"},
        {at(2014, 9, 5), -8, 0, 0, "20140828"},
        {at(2014, 9, 5), 0, -1, 0, "20140805"},
        {at(2026, 3, 31), 0, -1, 0, "20260228"},  // clamped to the month's end
        {at(2024, 3, 31), 0, -1, 0, "20240229"},  // a leap year's February
        {at(2026, 1, 10), 0, -1, 0, "20251210"},  // across the year
        {at(2024, 2, 29), 0, 0, -1, "20230228"},
        {at(2025, 12, 30), 0, 0, -1, "20241230"},
        {at(2014, 1, 1), -1, 0, 0, "20131231"},
    };
    for (const auto& c : cases) {
        double t = DateMath::addYears(
            DateMath::addMonths(DateMath::addDays(c.from, c.days), c.months), c.years);
        EXPECT_EQ(DateMath::format(t, "yyyyMMdd"), c.expected);
        EXPECT_EQ(DateMath::format(t, "HH:mm:ss"), "10:20:30");  // the wall-clock time is kept
    }
}

// The calendar year, never the week year: 2025-12-30 lies in ISO week 1 of 2026.
TEST_F(DateMathTest, FormatsPatternsWithTheCalendarYear) {
    using kit::DateMath;
    double t = at(2025, 12, 30);
    EXPECT_EQ(DateMath::format(t, "yyyyMMdd"), "20251230");
    EXPECT_EQ(DateMath::format(t, "yyyy/MM/dd"), "2025/12/30");
    EXPECT_EQ(DateMath::format(at(2026, 3, 5), "yyyy年M月d日"), "2026年3月5日");
    EXPECT_EQ(DateMath::format(at(2026, 3, 5), "yy-MM"), "26-03");
    kit::CivilDateTime c = DateMath::civil(t);
    EXPECT_EQ(c.year, 2025);
    EXPECT_EQ(c.month, 12);
    EXPECT_EQ(c.day, 30);
    EXPECT_EQ(DateMath::daysInMonth(2100, 2), 28);
    EXPECT_EQ(DateMath::daysInMonth(2000, 2), 29);
}

}  // namespace
