// A private app home for a fuzz target's process, under /dev/shm where it exists (inputs that
// write files then cost no disk), removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/base/AppPaths.h"

namespace fuzzhome {

inline std::filesystem::path& path() {
    static std::filesystem::path home;
    return home;
}

inline void make() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "campuscard-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    path() = tmpl;
    kit::AppPaths::setHome(path());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(path(), ec);
    });
}

}  // namespace fuzzhome
