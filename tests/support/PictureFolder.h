// Where the picture tests write the screens they render to be looked at: "pictures/NAME" in the
// build folder (CAMPUSCARD_BINARY_DIR, which ctest sets), else in the temporary folder, never
// in the source tree. The folder is made when missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path pictureFolder(const std::string& name) {
    const char* build = std::getenv("CAMPUSCARD_BINARY_DIR");
    std::filesystem::path folder =
        (build ? std::filesystem::path(build) : std::filesystem::temp_directory_path()) /
        "pictures" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testsupport
