// SampleServerProcess: the real sample server, started as a child process for one test.
//
// Each instance runs the sampleserver program on a loopback address of its own (127.251.x.y to
// 127.254.x.y, never one that FakeServer uses), waits until it listens, and ends it with
// SIGTERM when destroyed. The child also ends when the test process dies.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kit::testing {

class SampleServerProcess {
public:
    // Starts the server with `arguments` added after --host (for example --data, --config).
    explicit SampleServerProcess(std::vector<std::string> arguments = {});
    ~SampleServerProcess();
    SampleServerProcess(const SampleServerProcess&) = delete;
    SampleServerProcess& operator=(const SampleServerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& host() const { return host_; }  // what goes into the user default `Server`
    std::string baseUrl() const { return "http://" + host_ + ":8070"; }
    // What the server wrote to its standard error while starting (when it did not start).
    const std::string& startError() const { return startError_; }

    struct Ended {
        int exitCode = -1;
        std::string errorText;
    };
    // Runs the program with exactly `arguments` until it ends by itself (refused options).
    static Ended runToEnd(const std::vector<std::string>& arguments);

    static std::string binary();
    static std::string dataFolder();  // the sample school of the source tree

private:
    bool startOn(const std::string& host, const std::vector<std::string>& arguments);

    pid_t pid_ = -1;
    int output_ = -1;
    std::string host_;
    std::string startError_;
};

}  // namespace kit::testing
