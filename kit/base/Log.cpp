/*
 * Writes single debug lines to a sink or to standard error. All entry points share one
 * mutex-guarded state. The on/off choice is worked out at first need from the environment and the
 * settings, then cached until setEnabled replaces or clears it.
 */
#include "kit/base/Log.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

#include "kit/base/Settings.h"

namespace kit {

namespace {

struct State {
    std::mutex mutex;
    std::optional<bool> on;
    Log::Sink sink;
};

State& state() {
    static State* s = new State();  // lives for the whole process: any thread may log at exit
    return *s;
}

bool readChoice() {
    const char* env = std::getenv("CAMPUSCARD_DEBUG_LOG");
    if (env && *env && std::string_view(env) != "0")
        return true;
    return Settings::shared().get("debugLog") == "1";
}

}  // namespace

bool Log::enabled() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.on)
            return *s.on;
    }
    bool on = readChoice();  // outside the lock: reading the settings may touch files
    std::lock_guard<std::mutex> lock(s.mutex);
    // While the lock was free, another thread or setEnabled may have stored a choice; that one
    // wins over the value just read.
    if (!s.on)
        s.on = on;
    return *s.on;
}

void Log::debug(std::string_view where, std::string_view what) {
    if (!enabled())
        return;
    std::string line = "campuscard: ";
    line.append(where).append(": ").append(what);
    auto& s = state();
    // Held while the sink runs, so a sink must not call back into Log: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink)
        s.sink(line);
    else
        std::cerr << line << '\n';
}

void Log::setEnabled(std::optional<bool> on) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.on = on;
}

void Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace kit
