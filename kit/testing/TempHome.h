// TempHome: a fresh, empty app home for one test, removed afterwards.
//
// Points AppPaths at a new temporary folder and resets the kit's shared state that lives there
// or in the process (user defaults, settings, the main run loop's tasks and timers, the clock),
// so that each test starts as a first run of the client.
#pragma once

#include <filesystem>

namespace kit::testing {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kit::testing
