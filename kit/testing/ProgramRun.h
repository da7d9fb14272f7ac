// runProgram: a program run as a child process to its end, for tests of a command line: its
// exit status and what it wrote to its standard output and error.
//
// The child starts with the test's environment changed as asked, its standard input closed
// (reading it gives end of file), and ends when the test process dies. A program still running
// after the time given is stopped (SIGTERM, then SIGKILL), and so is one whose output came to
// hold the text the caller waits for.
#pragma once

#include <string>
#include <vector>

namespace kit::testing {

struct ProgramCall {
    std::string program;  // the program's path
    std::vector<std::string> arguments;
    // Changes to the environment: "NAME=VALUE" sets NAME, "NAME" alone removes it.
    std::vector<std::string> environment;
    double seconds = 60;  // the longest it may run (real time)
    // When not empty: the program is ended with SIGTERM once its standard output holds this.
    std::string stopWhenOutputHolds;
};

struct ProgramRun {
    bool started = false;
    int exitCode = -1;      // -1 when a signal ended it (or it did not start)
    bool timedOut = false;  // it ran past `seconds` and was stopped
    bool stopped = false;   // its output held `stopWhenOutputHolds` and it was asked to end
    std::string out, err;
};

ProgramRun runProgram(const ProgramCall& call);

// A child started with its standard output and error on pipes (the parent's ends, close-on-exec)
// and its standard input on /dev/null; it gets `deathSignal` when the test process dies.
struct ChildProcess {
    int pid = -1;  // -1 when it did not start
    int out = -1;
    int err = -1;
};
// `arguments` starts with the program's path; `environment` holds "NAME=VALUE" texts, or is
// null for the test's own environment.
ChildProcess startChild(const std::vector<std::string>& arguments,
                        const std::vector<std::string>* environment, int deathSignal);

}  // namespace kit::testing
