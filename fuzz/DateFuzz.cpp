// Fuzz target for calendar arithmetic: an input gives a time (8 bytes, kept within about ten
// thousand years of the epoch), a step count (4 bytes) and a format pattern (the rest). The
// broken-out date is in range, whole-day, month and year steps land on real dates, a step and
// its reverse come back to the same day where no month end clamps it, and every pattern
// formats.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/base/DateMath.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkCivil(const kit::CivilDateTime& c) {
    check(c.month >= 1 && c.month <= 12);
    check(c.day >= 1 && c.day <= kit::DateMath::daysInMonth(c.year, c.month));
    check(c.hour >= 0 && c.hour <= 23 && c.minute >= 0 && c.minute <= 59);
    check(c.second >= 0 && c.second <= 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12)
        return 0;
    int64_t raw;
    int32_t steps;
    std::memcpy(&raw, data, 8);
    std::memcpy(&steps, data + 8, 4);
    const std::string pattern(reinterpret_cast<const char*>(data + 12), size - 12);

    constexpr int64_t kRange = 300'000'000'000;  // seconds, about 9,500 years either way
    const double time = static_cast<double>(raw % kRange);
    const int step = steps % 40'000;  // days, months or years within the range above

    const kit::CivilDateTime civil = kit::DateMath::civil(time);
    checkCivil(civil);
    check(std::fabs(kit::DateMath::timeOf(civil) - std::floor(time)) < 2 * 86400);

    const double later = kit::DateMath::addDays(time, step);
    checkCivil(kit::DateMath::civil(later));
    const kit::CivilDateTime back = kit::DateMath::civil(kit::DateMath::addDays(later, -step));
    check(back.year == civil.year && back.month == civil.month && back.day == civil.day);

    const double months = kit::DateMath::addMonths(time, step);
    checkCivil(kit::DateMath::civil(months));
    if (civil.day <= 28) {
        const kit::CivilDateTime again =
            kit::DateMath::civil(kit::DateMath::addMonths(months, -step));
        check(again.year == civil.year && again.month == civil.month && again.day == civil.day);
    }
    checkCivil(kit::DateMath::civil(kit::DateMath::addYears(time, step / 4)));

    (void)kit::DateMath::format(time, pattern);
    return 0;
}
