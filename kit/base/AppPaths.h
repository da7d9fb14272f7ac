// AppPaths: the application's home folder and its standard subfolders.
//
// The home is, in order: what setHome() named, the environment variable CAMPUSCARD_HOME, or
// $XDG_DATA_HOME/campuscard (~/.local/share/campuscard). Documents, tmp and Library are made on
// first use, owner-only.
#pragma once

#include <filesystem>

namespace kit {

class AppPaths {
public:
    static std::filesystem::path home();
    static void setHome(const std::filesystem::path& home);

    static std::filesystem::path documents();
    static std::filesystem::path tmp();
    static std::filesystem::path library();

private:
    static std::filesystem::path ensure(const std::filesystem::path& dir);
};

// Writes `bytes` to `path` through a temporary file in the same folder renamed into place, so a
// reader sees the old file or the new one, never half of one. Returns false on any failure, in
// which case the old file (if any) is untouched. `durable` flushes the new content to the disk
// before the rename, so it also survives a power loss; without it the file still survives the
// end of the process, killed or not.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write,
                         bool durable = true);

// Reads a whole file; false when it cannot be read.
bool readFile(const std::filesystem::path& path, std::string& out);

}  // namespace kit
