/*
 * Plays parsed commands against the running application in order and stops at the first that
 * fails. Before a command not marked `now`, the main loop is run until requests and web page
 * layouts have finished or a time limit is reached. The command then goes through the input
 * router, the application, the clock or the renderer, and a refusal becomes an error that names
 * the script line. Two kinds of time are at work: a script's waits move the Clock, while settling
 * is limited by real time.
 */
#include "kit/render/ScriptRunner.h"

#include <chrono>
#include <functional>
#include <ostream>

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/ShownText.h"
#include "kit/ui/WebPageView.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

// The parser lets only four words through, so what falls to the last line is `down`.
SwipeGestureRecognizer::Direction directionOf(const std::string& word) {
    if (word == "left")
        return SwipeGestureRecognizer::Left;
    if (word == "right")
        return SwipeGestureRecognizer::Right;
    if (word == "up")
        return SwipeGestureRecognizer::Up;
    return SwipeGestureRecognizer::Down;
}

}  // namespace

ScriptRunner::ScriptRunner(fs::path outputFolder, std::ostream* log)
    : folder_(std::move(outputFolder)), log_(log) {}

// Runs the main loop until nothing is pending or `maxSeconds` of real time have gone. The limit
// uses steady_clock because a manual Clock would not move while this loop waits. Running out of
// time is not reported; the caller goes on with the state reached.
void ScriptRunner::settle(double maxSeconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(maxSeconds));
    RunLoop& loop = RunLoop::main();
    for (;;) {
        // Queued work goes first because it may change views; the layout then takes in the result.
        loop.drain();
        View::layoutAllWindows();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        // Answers on their way and web pages being laid out off the main thread are waited for.
        if (HttpClient::shared().pendingCount() == 0 && WebPageView::layoutsUnderWay() == 0) {
            // A completion may have started another request or posted more work.
            if (!loop.runOnce(0))
                break;
            continue;
        }
        loop.runOnce(0.05);
    }
    // Both ways out of the loop pass here, so views are laid out after a timeout as well.
    loop.drain();
    View::layoutAllWindows();
}

// Moves the clock in steps of 0.1 s and settles after each, so what one timer starts can finish
// before later timers fire. A wait of 0.25 advances 0.1, 0.1 and then the remaining 0.05; a wait
// of 0 still settles once.
void ScriptRunner::wait(double seconds) {
    const double step = 0.1;
    double target = Clock::now() + seconds;
    while (Clock::now() + step < target) {
        Clock::advance(step);
        settle();
    }
    // The max keeps the last step from going backwards if the clock is already past the target.
    Clock::advance(std::max(0.0, target - Clock::now()));
    settle();
}

// Lists the views under the window depth first, a parent before its children. A hidden or almost
// clear view leaves out its whole subtree. Views scrolled out of sight stay in the list, so
// callers check visibleRect themselves.
std::vector<std::shared_ptr<View>> ScriptRunner::shownViews() {
    std::vector<std::shared_ptr<View>> out;
    Window* w = InputRouter::window();
    if (!w)
        return out;
    std::function<void(const View&)> walk = [&](const View& v) {
        for (const auto& child : v.subviews()) {
            if (child->isHidden() || child->alpha() < 0.01)
                continue;
            out.push_back(child);
            walk(*child);
        }
    };
    walk(*w);
    return out;
}

// The second try of `tap TEXT`, for text a view draws itself. The text must match exactly, and
// nothing is tapped while an alert is up.
bool ScriptRunner::tapDrawnText(const std::string& text) {
    Window* w = InputRouter::window();
    if (!w || AlertView::topAlert())
        return false;
    // A `now` command comes here without settling, so a layout may still be pending.
    View::layoutAllWindows();
    auto views = shownViews();
    // Backwards through the list, so views in front are tried before those behind.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        View& view = **it;
        for (const DrawnText& drawn : drawnTexts(view)) {
            if (drawn.text != text)
                continue;
            // Only the part in sight counts: a text from x 300 to 340 in a view visible up to 320
            // is tapped at 310, not at its own middle of 320.
            Rect r =
                view.convertRect(drawn.rect, nullptr).intersection(InputRouter::visibleRect(view));
            if (r.isEmpty())
                continue;
            Point middle{r.midX(), r.midY()};
            auto hit = w->hitTest(middle);
            // A hit on the view or on something inside it will do. With no hit at all, tapAt
            // decides.
            if (hit && hit.get() != &view && !hit->isDescendantOf(view))
                continue;  // something lies over it
            return input_.tapAt(middle);
        }
    }
    return false;
}

// Describes the screen for error messages. While an alert is up only its title, message and
// buttons are given, since tapDrawnText reaches nothing behind it.
std::string ScriptRunner::shownTexts() const {
    std::string out;
    Window* w = InputRouter::window();
    if (!w)
        return "no window";
    if (auto alert = AlertView::topAlert()) {
        out = "alert \"" + alert->title() + "\" \"" + alert->message() + "\" buttons";
        for (const auto& b : alert->buttonTitles())
            out += " [" + b + "]";
        return out;
    }
    for (const auto& view : shownViews()) {
        std::string t = InputRouter::textOf(*view);
        // Direct subviews of a Button are skipped, so a label inside one gets no entry of its own.
        if (!t.empty() && !dynamic_cast<Button*>(view->superview()) &&
            !InputRouter::visibleRect(*view).isEmpty())
            out += (out.empty() ? "\"" : ", \"") + t + "\"";
    }
    return out.empty() ? "no text" : out;
}

bool ScriptRunner::runOne(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    auto fail = [&](const std::string& why) {
        error_ = "line " + std::to_string(c.line) + " (" + c.source + "): " + why;
        return false;
    };
    switch (c.kind) {
        case Kind::Tap:
            // Drawn text is tried only when no view took the tap by its text.
            if (!input_.tapText(c.text) && !tapDrawnText(c.text))
                return fail("nothing shown reads \"" + c.text +
                            "\" and takes a tap; shown: " + shownTexts());
            break;
        case Kind::TapTag:
            if (!input_.tapTag(c.tag))
                return fail("no shown view with tag " + std::to_string(c.tag) +
                            " takes a tap; shown: " + shownTexts());
            break;
        case Kind::TapPoint:
            if (!input_.tapAt({c.x, c.y}))
                return fail("nothing at that point takes a tap");
            break;
        case Kind::Type:
            if (!input_.typeText(c.text))
                return fail("no focused field took the text (tap a field first)");
            break;
        case Kind::Return:
            if (!input_.pressReturn())
                return fail("no focused field took the return key");
            break;
        case Kind::Select:
            if (!input_.selectRow(c.section, c.row))
                return fail("the front table has no such row, or none is shown");
            break;
        case Kind::PullUp:
            if (!input_.pullUp())
                return fail("no table is shown");
            break;
        case Kind::Swipe:
            if (!input_.swipe(directionOf(c.text)))
                return fail("nothing takes a swipe " + c.text + " there");
            break;
        case Kind::Scroll:
            if (!input_.scroll(directionOf(c.text), c.distance))
                return fail("nothing shown scrolls " + c.text);
            break;
        case Kind::Notification: {
            const auto& delivered = Application::shared().deliveredNotifications();
            if (c.tag > static_cast<int>(delivered.size()))
                return fail(std::to_string(delivered.size()) +
                            " notification(s) delivered and not opened");
            // The script counts from 1, so `notification 2` reads index 1; the parser has refused
            // numbers below 1. The identifier is copied out first, because `delivered` refers to
            // the application's own list.
            uint64_t id = delivered[static_cast<size_t>(c.tag) - 1].identifier;
            if (!Application::shared().openNotification(id))
                return fail("the notification could not be opened");
            break;
        }
        case Kind::Wait:
            wait(c.seconds);
            break;
        case Kind::Background:
            Application::shared().enterBackground();
            break;
        case Kind::Foreground:
            Application::shared().enterForeground();
            break;
        case Kind::Shot: {
            Window* w = InputRouter::window();
            if (!w)
                return fail("no window is shown");
            fs::path file = folder_ / (c.text + ".png");
            if (!renderer_.writePng(*w, file))
                return fail("cannot write " + file.string());
            // Noted only once the file is written, so the list holds no failed shot.
            shots_.push_back(file);
            if (log_)
                *log_ << "shot " << c.text << ": " << file.string() << "\n";
            break;
        }
    }
    return true;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    error_.clear();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The folder's presence decides, not the error code of its creation.
    if (!fs::is_directory(folder_, ec)) {
        error_ = "cannot make the output folder " + folder_.string();
        return false;
    }
    // Notifications that fire while the client is in the background are listed as they come.
    Application& app = Application::shared();
    // The observer holds `this`, so it is removed before run returns. The loop below leaves with
    // break, not return, to reach that removal.
    uint64_t observer = app.addDeliveryObserver([this](const LocalNotification& n) {
        ++delivered_;
        if (log_)
            *log_ << "notification " << Application::shared().deliveredNotifications().size()
                  << " delivered: " << n.alertBody << "\n";
    });
    bool ok = true;
    for (const ScriptCommand& c : commands) {
        if (!c.now)
            settle();
        // Checked after settling, because work run there may call stop(). Stopping leaves `ok`
        // true: it ends the script early without making it a failure.
        if (stopped_)
            break;
        if (!runOne(c)) {
            ok = false;
            break;
        }
    }
    // Lets work started by the last command finish; after a failure or a stop it is left as it is.
    if (ok && !stopped_)
        settle();
    app.removeDeliveryObserver(observer);
    return ok;
}

}  // namespace kit
