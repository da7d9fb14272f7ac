// The main run loop, timers on the manual clock, and the user-defaults store.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "kit/base/AppPaths.h"
#include "kit/base/Clock.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Log.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/Timer.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/TempHome.h"

using namespace kit;

// Exercises process-wide services: the main loop, the clock, the defaults store, the settings and
// the log. The tests share one path: change some state, turn the loop so that queued work runs,
// then compare counters, captured log lines or the text of the file on disk. Because these
// services outlive a single test, the bodies reset or drain them wherever leftovers could blur a
// result. The last test is plain and checks how JSON values turn into text.
class BaseTest : public ::testing::Test {
protected:
    kit::testing::TempHome home;
};

TEST_F(BaseTest, PostedTasksRunOnTheMainLoopInOrder) {
    std::vector<int> seen;
    // Both posts come from one background block, which fixes the order in which they enter the
    // loop. The tasks themselves run on the main loop, so the vector needs no lock.
    DispatchQueue::global().async([&] {
        RunLoop::main().post([&] { seen.push_back(1); });
        RunLoop::main().post([&] { seen.push_back(2); });
    });
    // A plain drain() could return before the background block has posted anything, so this waits
    // on the condition. The 5 bounds the wait: a lost task fails the test instead of hanging it.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return seen.size() == 2; }, 5));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(BaseTest, TimersFireWhenTheManualClockPassesThem) {
    Clock::useManual(1000);
    int repeating = 0, once = 0;
    // With the clock at 1000, this timer is due at 1120 and the single one at 1003.
    auto every = Timer::scheduled(120, true, [&](Timer&) { ++repeating; });
    auto single = Timer::scheduled(3, false, [&](Timer&) { ++once; });
    RunLoop::main().drain();
    EXPECT_EQ(repeating + once, 0);
    // Brings the clock to 1003 exactly, so a timer fires when the clock reaches its date and need
    // not be past it.
    Clock::advance(3);
    RunLoop::main().drain();
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single->isValid());
    // 1003 + 117 = 1120, the first date of the repeating timer.
    Clock::advance(117);
    RunLoop::main().drain();
    EXPECT_EQ(repeating, 1);
    // A jump over many intervals fires once, not once per interval.
    Clock::advance(1000);
    RunLoop::main().drain();
    // The jump from 1120 to 2120 spans eight whole intervals of 120, yet the count rises only from
    // 1 to 2.
    EXPECT_EQ(repeating, 2);
    every->invalidate();
    every->invalidate();  // harmless when repeated
    // More than four intervals pass, so a timer still alive would show up in the count.
    Clock::advance(500);
    RunLoop::main().drain();
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(once, 1);
}

TEST_F(BaseTest, TimerFireDateMovesToNowAndToTheFarFuture) {
    Clock::useManual(0);
    int fired = 0;
    auto timer = Timer::scheduled(20, true, [&](Timer&) { ++fired; });
    timer->pauseUntilDistantFuture();
    // Five intervals of 20 go by; without the pause the timer would be due.
    Clock::advance(100);
    RunLoop::main().drain();
    EXPECT_EQ(fired, 0);
    // The clock stays at 100 from here on, so the firing comes from the moved date and not from
    // passing time.
    timer->fireNow();
    RunLoop::main().drain();
    EXPECT_EQ(fired, 1);
}

TEST_F(BaseTest, ATimerThatInvalidatesItselfInItsActionStopsAndIsReleased) {
    Clock::useManual(0);
    auto owner = std::make_shared<int>(7);
    // Tells from outside whether the timer's action, which holds a copy of the owner, still
    // exists.
    std::weak_ptr<int> watch = owner;
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&fired, owner](Timer& t) {
        ++fired;
        t.invalidate();
    });
    // From here the copies captured by the action are the sole owners, so the weak pointer expires
    // when the action is destroyed.
    owner.reset();
    Clock::advance(5);
    RunLoop::main().drain();
    timer.reset();
    // Gives the loop another turn to let go of a reference it may still hold after the test
    // dropped its own.
    RunLoop::main().drain();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(BaseTest, UserDefaultsKeepValuesAsTheyCameAcrossReloads) {
    auto& d = UserDefaults::standard();
    d.set("Server", "10.0.0.1");
    d.set("flag", 42);
    // This is 2^53 + 1, the first whole number a double cannot hold. Read back through a double it
    // would end in 992, which the text comparison below would catch.
    d.set("big", Json(9007199254740993LL));
    d.set("on", true);
    d.set("list", Json::array({"a", 1}));
    d.set("dict", Json{{"k", "v"}});
    // Set and removed before any write, so the key must be absent after the reload.
    d.remove("list");
    ASSERT_TRUE(d.synchronize());
    RunLoop::main().drain();  // the write of the next turn

    struct stat st {};
    ASSERT_EQ(::stat(d.file().c_str(), &st), 0);
    // The mask keeps the permission bits alone: read and write for the owner, nothing for group
    // and others.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    // Forces the next standard() to load from the file; otherwise the checks would see the values
    // still in memory.
    UserDefaults::resetStandard();
    auto& again = UserDefaults::standard();
    EXPECT_EQ(again.text("Server"), "10.0.0.1");
    // object() keeps the JSON type, while text() gives the describe() form, where true reads "1"
    // and a missing key "(null)".
    EXPECT_EQ(again.object("flag"), Json(42));
    EXPECT_EQ(again.text("big"), "9007199254740993");
    EXPECT_EQ(again.text("on"), "1");
    EXPECT_FALSE(again.object("list"));
    EXPECT_EQ(again.text("list"), "(null)");
    EXPECT_EQ(again.object("dict"), (Json{{"k", "v"}}));
}

TEST_F(BaseTest, ChangesReachTheFileWithoutAnExplicitSynchronize) {
    UserDefaults::standard().set("k", "v");
    RunLoop::main().drain();
    std::string text;
    ASSERT_TRUE(readFile(UserDefaults::standard().file(), text));
    EXPECT_NE(text.find("\"k\""), std::string::npos);
}

TEST_F(BaseTest, AProcessKilledOneLoopTurnAfterASynchronizeLosesNothing) {
    auto file = UserDefaults::standard().file();
    // The child inherits a copy of the loop's queue. Emptying it first leaves the child's single
    // turn to its own work.
    RunLoop::main().drain();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto& d = UserDefaults::standard();
        d.set("Server", "10.0.0.1");
        d.synchronize();
        d.set("flag", "7");
        d.synchronize();
        // SIGKILL runs no destructors or exit handlers, so whatever the file holds afterwards was
        // written within this one turn.
        RunLoop::main().runOnce(0);  // one turn of the loop
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Rules out a child that ended in another way, such as through the _exit(1) behind the kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::string text;
    ASSERT_TRUE(readFile(file, text));
    OptJson stored = parseJson(text);
    ASSERT_TRUE(stored && stored->is_object()) << text;
    EXPECT_EQ(stored->value("Server", ""), "10.0.0.1");
    EXPECT_EQ(stored->value("flag", ""), "7");
}

TEST_F(BaseTest, SynchronizeMergesIntoOneWriteAndFlushReachesTheDiskAtOnce) {
    auto& d = UserDefaults::standard();
    // Clears writes still pending, so that the file removed below cannot come back through older
    // work.
    RunLoop::main().drain();
    auto file = d.file();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    d.set("a", "1");
    d.synchronize();
    d.set("b", "2");
    d.synchronize();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written inside the turn";
    RunLoop::main().drain();
    std::string text;
    ASSERT_TRUE(readFile(file, text));
    EXPECT_NE(text.find("\"b\""), std::string::npos);

    d.set("c", "3");
    // No loop turn lies between this and the read below, so flush() itself must have written the
    // file.
    EXPECT_TRUE(d.flush());
    ASSERT_TRUE(readFile(file, text));
    EXPECT_NE(text.find("\"c\""), std::string::npos);
}

// A start sets many values to what the last run left: the file is then not replaced.
TEST_F(BaseTest, ChangesThatLeaveTheFileAsItIsAreNotWritten) {
    // Replacing a file by renaming a new one over it changes the inode number, so an equal number
    // means the file was left in place.
    auto inode = [](const std::filesystem::path& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    auto& d = UserDefaults::standard();
    d.set("Server", "10.0.0.1");
    d.synchronize();
    RunLoop::main().drain();
    auto file = d.file();
    auto first = inode(file);
    d.set("Server", "10.0.0.1");
    d.remove("absent");
    d.synchronize();
    RunLoop::main().drain();
    EXPECT_EQ(inode(file), first);

    // A store loaded from the file knows its text as well.
    UserDefaults::resetStandard();
    auto& again = UserDefaults::standard();
    again.set("Server", "10.0.0.1");
    again.synchronize();
    RunLoop::main().drain();
    EXPECT_EQ(inode(file), first);
    // The counter-check: without a real change that does replace the file, a store that never
    // writes would pass the comparisons above.
    again.set("Server", "10.0.0.2");
    again.synchronize();
    RunLoop::main().drain();
    EXPECT_NE(inode(file), first);
    std::string text;
    ASSERT_TRUE(readFile(file, text));
    EXPECT_NE(text.find("10.0.0.2"), std::string::npos);

    // The file written again when it went missing, and flush() still reaches the disk.
    std::filesystem::remove(file);
    again.set("Server", "10.0.0.2");
    again.synchronize();
    RunLoop::main().drain();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(again.flush());
}

TEST_F(BaseTest, ACorruptDefaultsFileIsSetAsideAndTheStoreStartsEmpty) {
    auto file = AppPaths::library() / "Preferences.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store is loaded.
    std::ofstream(file) << "{not json";
    UserDefaults::resetStandard();
    auto& d = UserDefaults::standard();
    EXPECT_FALSE(d.object("anything"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    d.set("a", "b");
    EXPECT_TRUE(d.synchronize());
}

TEST_F(BaseTest, TheDebugLogFollowsTheSettingAndWritesOneLineAFailure) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    // The setting is the string "1", not a JSON boolean, and still switches the log on.
    std::ofstream(AppPaths::library() / "settings.json") << R"({"debugLog": "1"})";
    Settings::resetShared();
    Log::setEnabled(std::nullopt);  // read the choice again, from the file above
    EXPECT_TRUE(Log::enabled());
    Log::debug("Database", "readItem UI: disk I/O error");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"campuscard: Database: readItem UI: disk I/O error"}));

    Log::setEnabled(false);
    Log::debug("Database", "not written");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(BaseTest, ADrainOfTasksThatKeepPostingStopsAndSaysSo) {
    std::vector<std::string> lines;
    Log::setEnabled(true);
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    // The function captures itself by reference and queues itself again on each run, so the queue
    // never empties by itself.
    std::function<void()> again = [&] { RunLoop::main().post(again); };
    RunLoop::main().post(again);
    RunLoop::main().drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("campuscard: RunLoop: drain stopped"), std::string::npos);
    // Drops the task still queued, which refers to the local function, before that function goes
    // out of scope.
    RunLoop::main().reset();
}

TEST(JsonTextForm, ValuesReadAsText) {
    // Strings stand bare at the top level but are quoted inside a list when they are empty or hold
    // blanks, quotes or non-ASCII characters. JSON null and a missing value differ: "<null>"
    // against "(null)". An object is compact JSON by itself but takes the braces form within a
    // list.
    struct Case {
        OptJson value;
        std::string text;
    } cases[] = {
        {Json("abc"), "abc"},
        {Json(12), "12"},
        {Json(-3), "-3"},
        {Json(2.5), "2.5"},
        {Json(5.0), "5"},
        {Json(0.1), "0.1"},
        {Json(true), "1"},
        {Json(false), "0"},
        {Json(nullptr), "<null>"},
        {std::nullopt, "(null)"},
        {Json(""), ""},
        {Json(18446744073709551615ULL), "18446744073709551615"},
        // A list shows as the platform describes one, so that texts cut at "(", blanks, line
        // feeds and commas find its elements.
        {Json::array({"A", "B"}), "(\n    A,\n    B\n)"},
        {Json::array(), "(\n)"},
        {Json::array({1, true, nullptr, 2.5}), "(\n    1,\n    1,\n    <null>,\n    2.5\n)"},
        {Json::array({"a b", "张三", "", "x\"y"}),
         "(\n    \"a b\",\n    \"\\U5f20\\U4e09\",\n    \"\",\n    \"x\\\"y\"\n)"},
        {Json::array({Json::array({"A"}), Json{{"k", "v"}}}),
         "(\n    (\n        A\n    ),\n    {\n        k = v;\n    }\n)"},
        {Json{{"k", 1}}, R"({"k":1})"},
    };
    for (auto& c : cases)
        EXPECT_EQ(describe(c.value), c.text) << describe(c.value);
}
