// ScriptRunner: runs a script's commands (see Script.h) against the client's key window,
// headless, writing a PNG for every `shot`.
//
// Before each command (and after the last) the runner lets the client settle: it runs what is
// ready on the main loop and waits (real time, up to a limit) for the HTTP answers still on
// their way, so a shot shows the screen as the answers left it; a command marked `now` runs
// without that, as the screen stands, an answer perhaps still to come. `wait N` moves the clock
// (manual in headless runs) in steps of a tenth of a second, settling after each, so timers fire in
// order. The first command that fails stops the run, with a message naming its line and what was on
// screen. Notifications that fire while the client is in the background are written to the log as
// they come, and the shots show their banner. The runner owns its renderer; the output folder is
// made when missing. Main thread.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "kit/render/InputRouter.h"
#include "kit/render/Renderer.h"
#include "kit/render/Script.h"

namespace kit {

class ScriptRunner {
public:
    // Progress lines (one per shot) go to `log` when it is given.
    explicit ScriptRunner(std::filesystem::path outputFolder, std::ostream* log = nullptr);

    // True when every command ran.
    bool run(const std::vector<ScriptCommand>& commands);
    // Why the run stopped ("" when it did not fail).
    const std::string& error() const { return error_; }
    // The files written, in order.
    const std::vector<std::filesystem::path>& shots() const { return shots_; }
    // Notifications delivered during the run (each is also logged as "notification N
    // delivered: BODY", N its place among those not yet opened).
    int deliveredCount() const { return delivered_; }
    // Ends the run after the current command (the application terminated).
    void stop() { stopped_ = true; }

    // What is ready on the main loop, the layout pass, and the HTTP answers in flight (waited
    // for up to `maxSeconds` of real time).
    static void settle(double maxSeconds = 20);
    // The clock moves by `seconds`, settling at every tenth of a second.
    static void wait(double seconds);

private:
    bool runOne(const ScriptCommand& command);
    // The views shown in the key window, depth first, back to front.
    static std::vector<std::shared_ptr<View>> shownViews();
    // The frontmost shown text of that reading that a view draws itself (a calendar's day
    // number, a tab bar's item title), tapped at its middle.
    bool tapDrawnText(const std::string& text);
    std::string shownTexts() const;

    std::filesystem::path folder_;
    std::ostream* log_;
    Renderer renderer_;
    InputRouter input_;
    std::string error_;
    std::vector<std::filesystem::path> shots_;
    bool stopped_ = false;
    int delivered_ = 0;
};

}  // namespace kit
