// kit::openInBrowser: only http and https addresses go out, and the browser program gets the
// address as one argument with no shell in between.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/base/AppPaths.h"
#include "kit/base/Browser.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/testing/TempHome.h"

namespace {

// Checks which addresses are let through and how they are handed over. The fixture installs a
// recorder that collects accepted addresses in place of starting a program, and removes it
// afterwards because its lambda holds the fixture's pointer. The command test relies on that
// removal: it configures a small script as the browser and reads back the arguments it received.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::setBrowserRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override { kit::setBrowserRecorder(nullptr); }

    kit::testing::TempHome home;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(BrowserTest, OpensWebAddressesAndRefusesEverythingElse) {
    std::vector<std::string> good = {"http://www.example.edu.cn/",
                                     "https://apps.apple.com/cn/app/id000000000",
                                     "HTTP://Example.com", "http://oa.school.cn:8080/a?b=1#c"};
    for (const auto& url : good)
        EXPECT_TRUE(kit::openInBrowser(url)) << url;
    EXPECT_EQ(opened, good);

    opened.clear();
    for (std::string url :
         {"", "www.example.com", "ftp://example.com/file", "file:///etc/passwd",
          "javascript:alert(1)", "itms-apps://itunes.apple.com/app/id1", "http://", "https:///path",
          "http://a b.com", "http://example.com/\nrm -rf ~", "-http://example.com", "--help"}) {
        EXPECT_FALSE(kit::openInBrowser(url)) << url;
    }
    EXPECT_TRUE(opened.empty());
}

// Without a recorder the configured program runs with the address as its only argument; a
// shell would have run the command hidden in it.
TEST(BrowserCommandTest, TheProgramGetsTheAddressAsOneArgument) {
    kit::testing::TempHome home;
    auto script = home.path() / "browser.sh";
    auto out = home.path() / "args.txt";
    auto marker = home.path() / "pwned";
    // The script writes its argument count and first argument to a ".part" file and then renames
    // it, so the wait below, which looks only for the final name, cannot meet a half-written file.
    std::string body = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.string() +
                       ".part\" && mv \"" + out.string() + ".part\" \"" + out.string() + "\"\n";
    ASSERT_TRUE(kit::writeFileAtomically(script, body));
    ::chmod(script.c_str(), 0700);
    kit::Settings::shared().set("browserCommand", script.string());

    // A shell would expand the $(...) and the backticks and split at the semicolon, and the touch
    // would create the marker file.
    std::string url = "http://example.com/?q=$(touch%20" + marker.string() + ")&x=`id`;ls";
    ASSERT_TRUE(kit::openInBrowser(url));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return std::filesystem::exists(out); }, 10));
    std::string args;
    ASSERT_TRUE(kit::readFile(out, args));
    EXPECT_EQ(args, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A program that cannot be started must be reported as a failure, even for an acceptable
    // address.
    kit::Settings::shared().set("browserCommand", (home.path() / "no-such-browser").string());
    EXPECT_FALSE(kit::openInBrowser("https://example.com/"));
}

// An opener that finds no way to open the page prints the address, and an OA address carries
// the session token: nothing of the opener may reach the client's own output.
TEST(BrowserCommandTest, TheOpenersOutputStaysOffTheClientsOutput) {
    kit::testing::TempHome home;
    auto script = home.path() / "no-method.sh";
    auto done = home.path() / "done";
    std::string body =
        "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
        "echo \"$1\"\ntouch \"" +
        done.string() + "\"\n";
    ASSERT_TRUE(kit::writeFileAtomically(script, body));
    ::chmod(script.c_str(), 0700);
    kit::Settings::shared().set("browserCommand", script.string());

    // The client's standard output and error go to a file while the opener runs.
    auto captured = home.path() / "client-output.txt";
    int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    bool opened = kit::openInBrowser("http://oa.school.cn/Todo?iPlanetDirectoryPro=SECRET-TOKEN");
    bool finished =
        opened && kit::RunLoop::main().runUntil([&] { return std::filesystem::exists(done); }, 10);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    ::close(file);

    ASSERT_TRUE(opened);
    ASSERT_TRUE(finished);
    std::string output;
    ASSERT_TRUE(kit::readFile(captured, output));
    EXPECT_EQ(output.find("SECRET-TOKEN"), std::string::npos) << output;
}
