/*
 * Turns the command line into one run of the client and its exit code. The arguments are parsed
 * into an Options value first, and a bad one ends the run with 2 before a setting changes or the
 * application launches. Help, the server override, the script and the window then follow in that
 * order. A script is read and parsed whole, the clock is made manual, and only then is the
 * application launched and the commands played. Without a script, a WindowHost takes the delegate
 * and its result is the exit code.
 */
#include "kit/render/RunApplication.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "kit/base/AppPaths.h"
#include "kit/base/Clock.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/render/Script.h"
#include "kit/render/ScriptRunner.h"
#include "kit/render/WindowHost.h"
#include "kit/ui/Application.h"

namespace kit {

namespace {

// The runner's part of the usage; the program's own forms and options go between.
constexpr const char* kUsageForm =
    "usage: campuscard [--server HOST] [--script FILE [--out DIR]] [--headless]\n";
constexpr const char* kUsageOptions =
    "  --server HOST  the application server's host (instead of the built-in one)\n"
    "  --script FILE  run headless, driven by the commands of FILE; each `shot NAME`\n"
    "                 writes NAME.png into the output folder\n"
    "  --out DIR      the output folder of the shots (default: shots)\n"
    "  --headless     never open a window (needs --script)\n"
    "  --help         print this and end\n";
constexpr const char* kUsageKeys =
    "In the window: click to tap, drag to scroll or pull a list up, flick sideways to turn a\n"
    "page or switch tabs, type into the focused field or click the keys of the keyboard shown\n"
    "while it is focused (Ctrl+V pastes the clipboard's text);\n"
    "F2 sends the client to the background and back; F12 saves the screen as a PNG in\n"
    "Pictures of the app home and prints its path; Ctrl+Q quits.\n";

// An empty server or script means the option was not given; parseOptions refuses empty values, so
// the two cases cannot be confused.
struct Options {
    std::string server;
    std::string script;
    std::string out = "shots";
    bool headless = false;
    bool help = false;
};

// Goes through the arguments once and stops at the first it cannot take, with the reason in
// `error`. --help does not end the pass, so `--help --bogus` is still an error. argc must be at
// least 1, because argv[0] is skipped.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read it
        // again as an option: for `--out pics`, i goes from 0 to 1 here and the loop's own step
        // then ends the pass.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--server") {
            if (!value(o.server))
                return false;
        } else if (a == "--script") {
            if (!value(o.script))
                return false;
        } else if (a == "--out") {
            if (!value(o.out))
                return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    // A host is a name or an address, perhaps with a port: nothing that changes the address's
    // path or scheme.
    for (char c : o.server) {
        bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
                  c == '[' || c == ']' || c == '_';
        if (!ok) {
            error = "--server takes a host name or address, not: " + o.server;
            return false;
        }
    }
    return true;
}

int runScript(const Options& o, std::shared_ptr<ApplicationDelegate> delegate) {
    std::string text;
    if (!readFile(o.script, text)) {
        std::cerr << "campuscard: cannot read the script " << o.script << "\n";
        return 2;
    }
    std::string error;
    auto commands = Script::parse(text, error);
    if (!commands) {
        std::cerr << "campuscard: " << o.script << ": " << error << "\n";
        return 2;
    }
    // Headless, time moves only by the script's waits, so every run of a script is the same.
    Clock::useManual(Clock::now());
    ScriptRunner runner(o.out, &std::cout);
    Application& app = Application::shared();
    int code = 0;
    // Set before the launch, so an exit asked for while launching is caught too. It only notes the
    // code and stops the runner; the function still leaves through the steps below.
    app.setExitHandler([&](int c) {
        code = c;
        runner.stop();
    });
    app.launch(std::move(delegate));
    bool ok = runner.run(*commands);
    // The handler refers to `code` and `runner`, which end with this function, so it must not stay
    // on the shared application.
    app.setExitHandler(nullptr);
    UserDefaults::standard().flush();
    // A failed command gives 1 whatever code the application asked for. A stop through the exit
    // handler is not a failure and gives the noted code.
    if (!ok) {
        std::cerr << "campuscard: " << o.script << ": " << runner.error() << "\n";
        return 1;
    }
    std::cout << runner.shots().size() << " shot(s) in " << o.out << "\n";
    return code;
}

}  // namespace

std::string usageText(const ProgramUsage& program) {
    // The pieces are joined without separators, so the program's forms and options must bring
    // their own line ends.
    return kUsageForm + program.forms + kUsageOptions + program.options + kUsageKeys;
}

int runApplication(int argc, char** argv, std::shared_ptr<ApplicationDelegate> delegate,
                   const ProgramUsage& program) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::cerr << "campuscard: " << error << "\n" << usageText(program);
        return 2;
    }
    if (o.help) {
        std::cout << usageText(program);
        return 0;
    }
    if (!o.server.empty())
        Settings::shared().set("serverHost", o.server);
    if (!o.script.empty())
        return runScript(o, std::move(delegate));
    // Reached only without a script, so --headless beside --script changes nothing.
    if (o.headless) {
        std::cerr << "campuscard: --headless needs --script FILE\n" << usageText(program);
        return 2;
    }
    WindowHost host;
    if (!host.open()) {
        std::cerr << "campuscard: " << host.error() << "\n"
                  << "Without a display, run a script: campuscard --script FILE --out DIR\n";
        return 2;
    }
    return host.run(std::move(delegate));
}

}  // namespace kit
