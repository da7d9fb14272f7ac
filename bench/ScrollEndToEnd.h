// The scrolling measure shared by the list benchmarks: scrollEndToEnd scrolls a laid-out table
// top to bottom a screen at a time and back to the top, and returns the screens scrolled;
// perScreen reports "per_screen", the time of one scrolled screen (offset moved, rows that left
// queued, new rows' cells placed).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "kit/ui/TableView.h"

namespace benchsupport {

inline int64_t scrollEndToEnd(kit::TableView& table) {
    table.layoutIfNeeded();
    double end = table.maxContentOffset().y;
    double page = table.bounds().height();
    int64_t screens = 0;
    for (double y = 0; y <= end; y += page) {
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
        ++screens;
    }
    table.setContentOffset({0, 0});
    table.layoutIfNeeded();
    return screens;
}

inline void perScreen(benchmark::State& state, int64_t screens) {
    state.counters["per_screen"] = benchmark::Counter(
        static_cast<double>(screens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace benchsupport
