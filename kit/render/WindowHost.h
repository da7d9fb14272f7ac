// WindowHost: the client on a desktop: an SDL2 window showing the key window, and the input
// that drives it.
//
// The host draws the key window (through its Renderer, at the screen's scale, shown scaled to
// fit the display; the window can be resized, and the screen then fills it at its own aspect,
// in the middle between black bars, with clicks mapped to the screen's points at any size) after
// every event and every turn of the main loop that ran something, at 60 frames a second while an
// animation plays (an open host makes the Animator play them in time until it closes), and now and
// then while a spinner turns or the status bar's clock moves. A click is a tap; a drag moves the
// scroll view under it (live, then as one drag of the kit when let go, so a table pulled up past
// its end loads more), and a finger still moving when it lifts carries the content on at its speed;
// a quick sideways drag flicks the sideways scroll view under it (a paging view turns its page),
// else it is a swipe for the recogniser under it. A touch whose view leaves the window while the
// finger is down (its screen replaced under it) ends there: the screen that comes gets only the
// touches that begin on it. While a field is focused the keyboard covers the lower part of the
// screen and a click on its keys types as on the phone. Text from the window system's text input
// (an input method for Chinese included) is typed into the focused field; Backspace deletes, Return
// presses the return key, Escape ends editing; Ctrl+V pastes the desktop clipboard's text into the
// focused field as typed text. F2 sends the application to the background and brings it back; F12
// saves the screen as a PNG in the app home's Pictures folder and prints its path; Ctrl+Q or
// closing the window quits. The window's title is the client's name with the icon badge ("校园卡
// (2)"). A notification that fires while the client is in the background shows as a banner at the
// top of the screen (and is posted to the desktop's notification service where one runs); a click
// on the banner opens it through the application. Main thread; one host at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace kit {

class ApplicationDelegate;

class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window titled `title` (the client's name when empty); false, with the reason in
    // error(), when there is no display (or the program was built without SDL).
    bool open(const std::string& title = "");
    const std::string& error() const { return error_; }

    // Launches the application with `delegate` and runs until quit or the application
    // terminates; returns the exit code. While it runs, the application's exit handler ends
    // the loop (closing the window or Ctrl+Q terminate the application, so its delegate hears
    // of it); a caller that pumps by itself sets its own handler first.
    int run(std::shared_ptr<ApplicationDelegate> delegate);

    // One turn: the window's events, what is ready on the main loop, a new frame when due.
    // Waits up to `maxWaitSeconds` for an event.
    void pump(double maxWaitSeconds = 0.01);
    // Pumps until `done()` holds or `timeoutSeconds` (real time) pass; returns done().
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    void quit();
    bool quitting() const;

    // The window system's id of the window (an X11 window id), 0 when unknown.
    unsigned long nativeWindowId() const;
    // The window's size on the desktop, in its pixels; and where a point of the screen lies in
    // it (the screen letterboxed at its aspect).
    Size windowSize() const;
    Point windowPointOf(Point screenPoint) const;
    // Frames drawn so far.
    int framesDrawn() const;
    // The window's title as the window system shows it.
    std::string title() const;
    // The picture last shown in the window, or null before the first frame.
    std::shared_ptr<Image> lastFrame() const;
    // The file the last F12 wrote ("" before the first).
    std::filesystem::path lastScreenshot() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace kit
