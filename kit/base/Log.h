// Log: the client's debug log, one line on the standard error stream for a failure the client
// otherwise handles quietly (a store error, a missing screen class, a drawing surface that could
// not be made, a loop limit reached).
//
// It is off unless the environment variable CAMPUSCARD_DEBUG_LOG holds a value other than "" and
// "0", or the setting `debugLog` is "1"; the choice is read once, at the first line written.
// Callers pass only what names the failure: never a request's form or body, a session token, a
// password or a key. A line reads "campuscard: WHERE: WHAT". Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

class Log {
public:
    // Whether lines are written.
    static bool enabled();
    // Writes the line "campuscard: `where`: `what`" when the log is on.
    static void debug(std::string_view where, std::string_view what);

    // Turns the log on or off regardless of the environment and the setting; nullopt reads them
    // again at the next line (tests).
    static void setEnabled(std::optional<bool> on);
    // Where lines go in place of the standard error stream; an empty sink restores it (tests).
    using Sink = std::function<void(const std::string& line)>;
    static void setSink(Sink sink);
};

}  // namespace kit
