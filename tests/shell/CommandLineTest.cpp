// The client program `campuscard` run as a person runs it from a shell: what its command line
// prints and the exit status it ends with, with no display, and in its print mode against the
// real sample server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "kit/testing/ProgramRun.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/testing/TempHome.h"

using kit::testing::ProgramCall;
using kit::testing::ProgramRun;
using kit::testing::runProgram;

namespace {

// The client program of this build (the build puts its path here).
std::string clientProgram() {
    return CAMPUSCARD_CLIENT_PROGRAM;
}

// The environment of a shell with no display at all: no X, no Wayland, no driver named.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                             "XDG_RUNTIME_DIR"};

ProgramRun client(std::vector<std::string> arguments, const kit::testing::TempHome& home,
                  std::vector<std::string> environment = kNoDisplay) {
    environment.push_back("CAMPUSCARD_HOME=" + home.path().string());
    return runProgram({.program = clientProgram(),
                       .arguments = std::move(arguments),
                       .environment = std::move(environment),
                       .seconds = 60});
}

}  // namespace

TEST(CommandLineTest, HelpNamesEveryOptionAndTheWindowsKeys) {
    kit::testing::TempHome home;
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"--print", "-h"}}) {
        ProgramRun run = client(args, home);
        ASSERT_TRUE(run.started) << clientProgram();
        EXPECT_EQ(run.exitCode, 0) << args[0] << "\n" << run.err;
        for (const char* part :
             {"usage: campuscard", "--server HOST", "--script FILE", "--out DIR", "--headless",
              "--print", "--seconds N", "F2", "F12", "Ctrl+V", "Ctrl+Q"})
            EXPECT_NE(run.out.find(part), std::string::npos) << args[0] << ": " << part;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLineTest, ABadCommandLineSaysWhatIsWrongWithTheUsageAndEndsWithTwo) {
    kit::testing::TempHome home;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{{{"--bogus"}, "unknown argument: --bogus"},
                                           {{"--server"}, "--server needs a value"},
                                           {{"--headless"}, "--headless needs --script"},
                                           {{"--print", "--bogus"}, "--bogus"}}) {
        ProgramRun run = client(c.args, home);
        EXPECT_EQ(run.exitCode, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: campuscard"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--print"), std::string::npos) << run.err;
    }
}

TEST(CommandLineTest, WithoutADisplayItSaysSoAndEndsWithTwo) {
    // A console whose graphics device this user may open shows a window without a display.
    for (const char* device : {"/dev/dri/card0", "/dev/dri/card1"})
        if (::access(device, R_OK | W_OK) == 0)
            GTEST_SKIP() << device << " can show a window on the console";
    kit::testing::TempHome home;
    ProgramRun run = client({"--server", "127.0.0.1"}, home);
    EXPECT_FALSE(run.timedOut) << "still running after a minute; it wrote: " << run.err;
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("campuscard: no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--script FILE"), std::string::npos) << run.err;
}

TEST(CommandLineTest, ThePrintModePassesTheGuidePagesAndPrintsTheHome) {
    kit::testing::TempHome home;
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto environment = kNoDisplay;
    environment.push_back("CAMPUSCARD_HOME=" + home.path().string());
    ProgramRun run = runProgram({.program = clientProgram(),
                                 .arguments = {"--print", "--server", server.host()},
                                 .environment = environment,
                                 .seconds = 60,
                                 .stopWhenOutputHolds = "== shell::HomeView"});
    EXPECT_TRUE(run.stopped) << run.out << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    size_t guide = run.out.find("== shell::BootScreenView");
    EXPECT_NE(guide, std::string::npos) << run.out;
    EXPECT_GT(run.out.find("== shell::HomeView"), guide) << run.out;
}
