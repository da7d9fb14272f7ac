// A real X server (Xvfb) of the test program's own and xdotool driving the client's window on
// it: what the window tests share. Tests skip where Xvfb or xdotool is absent.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/render/WindowHost.h"
#include "kit/ui/Geometry.h"

extern char** environ;

namespace xsession {

inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        std::string dir =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

inline bool haveTools() {
    return onPath("Xvfb") && onPath("xdotool");
}

inline pid_t spawn(const std::vector<std::string>& args,
                   posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// An X server of the test program's own, on a display number it picks itself; the window
// system's programs started after start() (SDL, xdotool) use it. Every window test of a program
// runs on the one server: SDL stays connected to the display it opened first until the program
// ends (the window host leaves its video up), so a server of each test's own would leave the
// second test's SDL talking to the first test's server, gone. The server ends with the program.
class XServer {
public:
    static XServer& shared() {
        static XServer server;
        return server;
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { stop(); }
    // True when the server runs: started by the first call, still running at the later ones.
    bool start() {
        if (pid_ > 0)
            return ::waitpid(pid_, nullptr, WNOHANG) == 0;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1200x24",
                      "-nolisten", "tcp", "-noreset"},
                     &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // The session has no bus, and says so: with a display but no bus address, libdbus
        // (SDL asks it for the session bus while its video starts) forks the test program to
        // run dbus-launch. The child allocates before it runs the launcher, and in this program
        // of many threads under the sanitizers it can find the allocator's lock held by a
        // thread that does not exist in the child: the child waits for ever, and the test with
        // it, reading the child's answer.
        // An address where nothing listens fails at once, without a fork.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-campuscard-bus", 1);
        return true;
    }

private:
    XServer() = default;
    // Asks the server to end and waits up to 5 s for it (a busy machine can keep it that long),
    // then ends it outright: the program never waits on it without bound.
    void stop() {
        if (pid_ <= 0)
            return;
        pid_t pid = pid_;
        pid_ = -1;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            ::usleep(10000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid_ = -1;
};

// Runs xdotool while `host` keeps drawing and taking events; true when xdotool ended well and
// `done` came true (within 15 seconds).
inline bool xdotool(kit::WindowHost& host, std::vector<std::string> args,
                    const std::function<bool()>& done) {
    args.insert(args.begin(), "xdotool");
    pid_t pid = spawn(args);
    if (pid < 0)
        return false;
    int status = -1;
    bool ended = false;
    host.runUntil(
        [&] {
            if (!ended && ::waitpid(pid, &status, WNOHANG) == pid)
                ended = true;
            return ended && done();
        },
        15);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && done();
}

// xdotool's words for moving the pointer to a point of the screen (in points) in the window.
inline std::vector<std::string> at(const kit::WindowHost& host, kit::Point p) {
    kit::Point w = host.windowPointOf(p);
    return {"mousemove", "--window", std::to_string(host.nativeWindowId()),
            std::to_string(static_cast<int>(w.x)), std::to_string(static_cast<int>(w.y))};
}

// A press at `from`, moves in `steps` equal steps `pause` seconds apart to `to`, and the lift
// there (screen points).
inline std::vector<std::string> stroke(const kit::WindowHost& host, kit::Point from, kit::Point to,
                                       int steps, double pause) {
    auto args = at(host, from);
    args.insert(args.end(), {"mousedown", "1"});
    for (int i = 1; i <= steps; ++i) {
        auto step =
            at(host, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        args.insert(args.end(), {"sleep", std::to_string(pause)});
        args.insert(args.end(), step.begin(), step.end());
    }
    args.insert(args.end(), {"mouseup", "1"});
    return args;
}

}  // namespace xsession
