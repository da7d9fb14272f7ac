// Script: the small command language that drives the client headless, one command a line.
//
//   tap TEXT          taps the shown view of that text (an alert's button first), else a text
//                     that a view draws itself (a calendar's day number, a tab's title)
//   tap #TAG          taps the shown view with that tag (the frontmost, when several have it)
//   tap @X,Y          taps the screen at that point (points from the top left)
//   type TEXT         types into the focused field, character by character
//   return            presses the focused field's return key
//   select S R        taps row R of section S of the front table (scrolled into view)
//   pullup            pulls the front table up past its end (loads the next page)
//   swipe left|right|up|down   swipes over the middle of the screen
//   scroll down|up|left|right [N]   drags what scrolls under the middle of the screen by N
//                     points (most of its height or width when N is left out): "down" brings
//                     the lower part of the content into view
//   wait N            lets N seconds pass on the clock (timers fire, answers arrive)
//   background        sends the application to the background
//   foreground        brings it back
//   notification N    opens the Nth notification delivered and not yet opened (from 1), as a
//                     tap on its banner does
//   shot NAME         writes the screen as NAME.png (letters, digits, '-', '_' and '.')
//   now COMMAND       runs COMMAND at once: the runner does not first wait for the answers
//                     still on their way (a tap while a page loads, a shot of the spinner)
//
// A TEXT is the rest of the line after one blank; put it in double quotes to keep blanks at its
// ends. Blank lines and lines starting with '#' are comments. Numbers are decimal (N may have a
// fraction).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ScriptCommand {
    enum class Kind {
        Tap,
        TapTag,
        TapPoint,
        Type,
        Return,
        Select,
        PullUp,
        Swipe,
        Wait,
        Background,
        Foreground,
        Shot,
        Scroll,
        Notification
    };
    Kind kind = Kind::Tap;
    std::string text;          // Tap, Type, Shot; Swipe and Scroll: the direction
    int tag = 0;               // TapTag; Notification: N
    double distance = 0;       // Scroll: points, 0 for the default
    double x = 0, y = 0;       // TapPoint
    int section = 0, row = 0;  // Select
    double seconds = 0;        // Wait
    bool now = false;          // run without first waiting for the answers pending
    int line = 0;              // where it stands in the script, from 1
    std::string source;        // the line as written
};

class Script {
public:
    // The commands of a script, or nullopt with `error` saying which line is wrong and why.
    static std::optional<std::vector<ScriptCommand>> parse(const std::string& text,
                                                           std::string& error);
};

}  // namespace kit
