/*
 * Runs a child by fork and execve and follows it through two pipes. runProgram prepares the
 * environment, has startChild make the process, then polls both pipes in a loop that also keeps
 * the deadline, and reaps the child last. The flags for signals already sent drive the ending:
 * SIGTERM, SIGKILL 20 seconds later, and after 20 more the pipes are given up.
 */
#include "kit/testing/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>

extern char** environ;

namespace kit::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The test's environment with `changes` made, as "NAME=VALUE" texts.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    // Keyed by name, so a change replaces the inherited value instead of adding a second entry.
    std::map<std::string, std::string> all;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& change : changes) {
        // The first '=' splits: "A=b=c" sets A to "b=c", "A=" sets it empty, and "A" removes it.
        size_t eq = change.find('=');
        if (eq == std::string::npos)
            all.erase(change);
        else
            all[change.substr(0, eq)] = change.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all)
        out.push_back(name + "=" + value);
    return out;
}

SteadyClock::time_point after(double seconds) {
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                    std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess startChild(const std::vector<std::string>& arguments,
                        const std::vector<std::string>* environment, int deathSignal) {
    std::vector<std::string> args = arguments,
                             env = environment ? *environment : std::vector<std::string>{};
    // These pointers lead into `args` and `env`, which must stay unchanged until execve. They are
    // built before the fork so that the child need not allocate memory.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps these ends out of other programs, where a write end left open would hold
    // back end of file. The copies dup2 makes lack the flag and survive execve.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, deathSignal);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execve(argv[0], argv.data(), environment ? envp.data() : environ);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return {};
    }
    return {pid, out[0], err[0]};
}

ProgramRun runProgram(const ProgramCall& call) {
    ProgramRun run;
    std::vector<std::string> args{call.program};
    args.insert(args.end(), call.arguments.begin(), call.arguments.end());
    std::vector<std::string> env = environmentWith(call.environment);
    ChildProcess child = startChild(args, &env, SIGKILL);
    if (child.pid < 0)
        return run;
    pid_t pid = child.pid;
    // Only the fork is known to have worked: a path that cannot be executed still counts as
    // started and gives exit code 127.
    run.started = true;

    // Both streams are read until the program closes them (it ended); past the deadline it is
    // asked to end, and killed when it has not after a while.
    auto deadline = after(call.seconds);
    bool termSent = false, killed = false;
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        auto now = SteadyClock::now();
        if (now >= deadline) {
            if (!termSent) {
                run.timedOut = !run.stopped;
                ::kill(pid, SIGTERM);
                termSent = true;
                deadline = after(20);
            } else if (!killed) {
                ::kill(pid, SIGKILL);
                killed = true;
                deadline = after(20);
            } else {
                // The killed child's own descendants may still hold the pipes open, so end of file
                // is no longer awaited.
                break;
            }
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The cast rounds down, so one is added: with 0.4 ms left, poll waits 1 ms instead of
        // spinning on 0.
        int ready = ::poll(fds, 2, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up can leave unread bytes in the pipe, so it leads to a read too; the stream
            // is closed only when read returns 0 or fails.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so the other stream keeps its index.
                fds[i].fd = -1;
                --open;
                continue;
            }
            into[i]->append(buffer, static_cast<size_t>(got));
        }
        // All output so far is searched, since the text may arrive split over two reads.
        if (!termSent && !call.stopWhenOutputHolds.empty() &&
            run.out.find(call.stopWhenOutputHolds) != std::string::npos) {
            run.stopped = true;
            ::kill(pid, SIGTERM);
            termSent = true;
            deadline = after(20);
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0)
            ::close(f.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace kit::testing
