/*
 * Returns either the system time or a held value, chosen by one flag that useManual and useReal
 * switch.
 */
#include "kit/base/Clock.h"

#include <atomic>
#include <chrono>

namespace kit {

namespace {
std::atomic<bool> gManual{false};
std::atomic<double> gManualNow{0.0};
}  // namespace

double Clock::now() {
    if (gManual.load())
        return gManualNow.load();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::useManual(double start) {
    // The time is stored before the flag, so manual mode never starts with an old value.
    gManualNow.store(start);
    gManual.store(true);
}

void Clock::useReal() {
    gManual.store(false);
}

bool Clock::isManual() {
    return gManual.load();
}

void Clock::advance(double seconds) {
    gManualNow.store(gManualNow.load() + seconds);
}

}  // namespace kit
