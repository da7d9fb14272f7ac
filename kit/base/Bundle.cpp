/*
 * Answers which version and name the client has and where its images lie. resourcePath turns a
 * bare name into a file inside the folder that resourceFolder chooses, and that choice falls back
 * step by step from environment to installation to source tree.
 */
#include "kit/base/Bundle.h"

#include <cstdlib>

#ifndef CAMPUSCARD_VERSION
#define CAMPUSCARD_VERSION "1.2.0.6"
#endif
#ifndef CAMPUSCARD_RESOURCE_DIR
#define CAMPUSCARD_RESOURCE_DIR "resources"
#endif
#ifndef CAMPUSCARD_INSTALLED_RESOURCES
#define CAMPUSCARD_INSTALLED_RESOURCES "../share/campuscard/resources"
#endif

namespace kit {

namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use, and the returned reference lets the getter and
// setter share one string.
std::string& versionSlot() {
    static std::string v = CAMPUSCARD_VERSION;
    return v;
}
}  // namespace

std::string Bundle::shortVersion() {
    return versionSlot();
}
void Bundle::setShortVersion(const std::string& version) {
    versionSlot() = version;
}

std::string Bundle::displayName() {
    return "校园卡";
}

fs::path Bundle::resourceFolder() {
    // Read on each call, so it overrides even a folder already cached below; an empty value counts
    // as unset.
    if (const char* env = std::getenv("CAMPUSCARD_RESOURCES"); env && *env)
        return env;
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            fs::path installed = installedResourceFolder(program);
            if (fs::is_directory(installed, ec))
                return installed;
        }
        return fs::path(CAMPUSCARD_RESOURCE_DIR);
    }();
    return folder;
}

fs::path Bundle::installedResourceFolder(const fs::path& program) {
    // With the default suffix, /usr/bin/app gives /usr/share/campuscard/resources; the ".." is
    // resolved as text, without touching the disk.
    return (program.parent_path() / CAMPUSCARD_INSTALLED_RESOURCES).lexically_normal();
}

std::optional<fs::path> Bundle::resourcePath(const std::string& name) {
    // Refusing slashes and ".." keeps the lookup inside the resource folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return std::nullopt;
    fs::path dir = resourceFolder();
    fs::path base = fs::path(name);
    std::string stem = base.extension().empty() ? name : base.stem().string();
    std::string ext = base.extension().empty() ? ".png" : base.extension().string();
    for (const auto& candidate : {stem + "@2x" + ext, stem + ext, name}) {
        std::error_code ec;
        if (fs::is_regular_file(dir / candidate, ec))
            return dir / candidate;
    }
    return std::nullopt;
}

}  // namespace kit
