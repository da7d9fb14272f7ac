// Bundle: the application's own version text and its resources (images by name).
//
// Resources are looked up in the folder named by CAMPUSCARD_RESOURCES, else the folder an
// installation puts beside the program (share/campuscard/resources of its prefix) when there is
// one, else the `resources` folder of the source tree the program was built from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kit {

class Bundle {
public:
    // "CFBundleShortVersionString" of the client.
    static std::string shortVersion();
    static void setShortVersion(const std::string& version);  // tests
    // "CFBundleDisplayName": the client's name as the phone shows it under its icon ("校园卡").
    static std::string displayName();
    // The client's icon among the resources.
    static constexpr const char* kIconName = "icon-school";

    static std::filesystem::path resourceFolder();
    // Where an installation of `program` (its path) keeps the resources.
    static std::filesystem::path installedResourceFolder(const std::filesystem::path& program);
    // The file of a named resource ("topbar" finds "topbar.png", "topbar@2x.png"); nullopt when
    // the bundle has no such resource.
    static std::optional<std::filesystem::path> resourcePath(const std::string& name);
};

}  // namespace kit
