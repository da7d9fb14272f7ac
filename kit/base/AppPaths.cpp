/*
 * Settles where the application keeps its files, and reads and writes whole files. The home path
 * is worked out on first use, kept in a variable guarded by a mutex, and shared by the three
 * subfolder methods. A folder that cannot be created is not reported; its path is returned all the
 * same.
 */
#include "kit/base/AppPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace kit {

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
fs::path gHome;
}  // namespace

fs::path AppPaths::home() {
    std::lock_guard<std::mutex> lock(gMutex);
    // The environment is read only while no home is set, so later changes to it have no effect. A
    // variable holding empty text counts as unset.
    if (gHome.empty()) {
        if (const char* env = std::getenv("CAMPUSCARD_HOME"); env && *env) {
            gHome = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            gHome = fs::path(xdg) / "campuscard";
        } else {
            const char* h = std::getenv("HOME");
            gHome = fs::path(h && *h ? h : "/tmp") / ".local/share/campuscard";
        }
    }
    std::error_code ec;
    fs::create_directories(gHome, ec);
    return gHome;
}

void AppPaths::setHome(const fs::path& home) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHome = home;
}

fs::path AppPaths::ensure(const fs::path& dir) {
    std::error_code ec;
    // create_directories returns true only for a newly made folder, so the permissions of an
    // existing one are left alone.
    if (fs::create_directories(dir, ec))
        fs::permissions(dir, fs::perms::owner_all, ec);
    return dir;
}

fs::path AppPaths::documents() {
    return ensure(home() / "Documents");
}
fs::path AppPaths::tmp() {
    return ensure(home() / "tmp");
}
fs::path AppPaths::library() {
    return ensure(home() / "Library");
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode,
                         bool durable) {
    // A rename is atomic only within one file system, hence a temporary file beside the target:
    // "data.json" gives ".data.json.XXXXXX", whose X's mkstemp fills in.
    std::string tmpl = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (ok && durable)
        ok = ::fsync(fd) == 0;
    // close can report a late write error, so it must succeed before the old file is replaced.
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

bool readFile(const fs::path& path, std::string& out) {
    // One read of the whole file into a buffer of its size: bundle images, cached pictures and
    // the defaults are read this way at every start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string text;
    // The size only saves reallocations; the loop below reads to the end of the file even if it
    // has grown since.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    // On failure the caller's string keeps its former content.
    if (ok)
        out = std::move(text);
    return ok;
}

}  // namespace kit
