// Clock: the time every timer and date of the client reads.
//
// Real by default (seconds since the Unix epoch, from the system clock). Tests switch it to a
// manual clock that moves only when told to, so a 120-second timer fires when a test advances
// time by 120 seconds and not before. Main thread only.
#pragma once

namespace kit {

class Clock {
public:
    // Seconds since the Unix epoch (fractional).
    static double now();

    // Manual mode: time stands at `start` (epoch seconds) until advance() moves it.
    static void useManual(double start);
    static void useReal();
    static bool isManual();
    static void advance(double seconds);
};

}  // namespace kit
