#include "kit/base/Browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/base/Log.h"
#include "kit/base/Settings.h"

extern char** environ;

namespace kit {

namespace {

std::mutex gMutex;
std::function<void(const std::string&)> gRecorder;

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// An absolute http or https address with a host, and nothing a URL cannot carry (blanks,
// control characters): such a text could not name a page, and a browser might read it as
// something else.
bool isWebAddress(const std::string& url) {
    size_t rest;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    size_t hostEnd = url.find_first_of("/?#", rest);
    return (hostEnd == std::string::npos ? url.size() : hostEnd) > rest;
}

}  // namespace

bool openInBrowser(const std::string& url) {
    if (!isWebAddress(url))
        return false;
    std::function<void(const std::string&)> recorder;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        recorder = gRecorder;
    }
    if (recorder) {
        recorder(url);
        return true;
    }
    std::string command = Settings::shared().get("browserCommand");
    if (command.empty())
        command = "xdg-open";
    // The program and the address are two separate arguments: no shell ever reads them.
    std::vector<char*> argv = {command.data(), const_cast<char*>(url.c_str()), nullptr};
    // The opener's own output goes nowhere: xdg-open prints the address it could not open, and
    // an OA address carries the session token.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = ::posix_spawnp(&pid, command.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // The opener hands the page to the browser and ends; reap it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return;
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        Log::debug("Browser", "the opener ended with status " + std::to_string(code));
    }).detach();
    return true;
}

void setBrowserRecorder(std::function<void(const std::string&)> recorder) {
    std::lock_guard<std::mutex> lock(gMutex);
    gRecorder = std::move(recorder);
}

}  // namespace kit
