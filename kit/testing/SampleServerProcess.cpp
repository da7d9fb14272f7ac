#include "kit/testing/SampleServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "kit/testing/ProgramRun.h"

namespace kit::testing {

namespace {

constexpr int kCannotListen = 3;  // the server's exit code when its address is taken
constexpr double kStartSeconds = 30;

std::atomic<int> gInstance{0};

// Spreads addresses over processes by pid, and within one process by n. The last part runs from 1
// to 250, so it is never 0 or 255. With pid 1234 and n = 7: b = 251, c = 234, d = 1 + (4 + 7) %
// 250 = 12, giving 127.251.234.12.
std::string loopbackAddress(int n) {
    int pid = static_cast<int>(::getpid());
    int b = 251 + (n / 250) % 4;
    int c = pid % 250;
    int d = 1 + (pid / 250 + n) % 250;
    return "127." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
}

// Reads what is there from `fd` into `text` until `stop(text)` holds, the other end closes or
// the time runs out. Returns false on end of file or time-out.
template <typename Stop>
bool readUntil(int fd, std::string& text, Stop stop, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stop(text)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll() takes a negative time-out as a wait without end, so only a positive rest may
        // reach it. Less than a millisecond left counts as run out.
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[4096];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is end of file. What was read before stays in `text`; callers whose `stop` never
        // holds rely on that.
        if (got <= 0)
            return false;
        text.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

// Starts the sample server with its standard output and error on pipes; it gets SIGTERM when
// the test process dies.
ChildProcess spawn(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{SampleServerProcess::binary()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return startChild(all, nullptr, SIGTERM);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends a child with SIGTERM, or SIGKILL when it has not ended after a while; returns its exit
// code (-1 when killed by a signal).
int stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (true) {
        // A child that ended earlier stays waitable, so its own exit code still comes back and the
        // SIGTERM changes nothing.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            return waitFor(pid);
        }
        ::usleep(5000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string SampleServerProcess::binary() {
    return SAMPLESERVER_BINARY;
}
std::string SampleServerProcess::dataFolder() {
    return SAMPLESERVER_DATA_DIR;
}

SampleServerProcess::SampleServerProcess(std::vector<std::string> arguments) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The counter moves on at each attempt too, so n grows by 8: the first instance tries 0,
        // 8, 16 when no other starts meanwhile.
        std::string host = loopbackAddress(gInstance.fetch_add(1) * 7 + attempt);
        if (startOn(host, arguments))
            return;
        if (!startError_.empty())
            return;  // refused for another reason than the address
    }
}

bool SampleServerProcess::startOn(const std::string& host,
                                  const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"--host", host};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess child = spawn(all);
    if (child.pid < 0) {
        startError_ = "cannot start " + binary();
        return false;
    }
    std::string line;
    bool listening = readUntil(
        child.out, line, [](const std::string& t) { return t.find('\n') != std::string::npos; },
        kStartSeconds);
    if (listening && line.find("listening on") != std::string::npos) {
        ::close(child.err);
        pid_ = child.pid;
        output_ = child.out;
        host_ = host;
        return true;
    }
    std::string error;
    readUntil(
        child.err, error, [](const std::string&) { return false; }, 5);
    ::close(child.out);
    ::close(child.err);
    int code = stop(child.pid);
    if (code != kCannotListen)
        startError_ = error.empty() ? "no answer from the server" : error;
    return false;
}

SampleServerProcess::~SampleServerProcess() {
    if (pid_ > 0)
        stop(pid_);
    if (output_ >= 0)
        ::close(output_);
}

SampleServerProcess::Ended SampleServerProcess::runToEnd(
    const std::vector<std::string>& arguments) {
    Ended ended;
    ChildProcess child = spawn(arguments);
    if (child.pid < 0)
        return ended;
    // The error stream closes when the program ends; one that keeps running is stopped.
    readUntil(
        child.err, ended.errorText, [](const std::string&) { return false; }, kStartSeconds);
    ::close(child.out);
    ::close(child.err);
    ended.exitCode = stop(child.pid);
    return ended;
}

}  // namespace kit::testing
