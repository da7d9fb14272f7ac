// runApplication: the client program's loop, in a window or headless under a script.
//
// The program's entry calls it with its application delegate:
//
//   int main(int argc, char** argv) {
//       return kit::runApplication(argc, argv, std::make_shared<AppDelegate>());
//   }
//
// Command line:
//   --server HOST   overrides the built-in server host (kit::Settings "serverHost") before launch
//   --script FILE   runs headless: the commands of FILE (see ScriptRunner.h) drive the client and
//                   every `shot NAME` writes NAME.png into the output folder
//   --out DIR       the output folder of the shots (made when missing; default "shots")
//   --headless      never opens a window (needs --script)
//   --help          prints the usage (usageText)
// Without --script the client runs in a window (SDL2) when a display is there: the key window
// is drawn after every change; a click is a tap, a drag scrolls (and pulls tables up), a quick
// sideways drag swipes; typed text (the window system's text input, Chinese included) goes to
// the focused field, Backspace deletes, Return presses the field's return key; F2 sends the
// application to the background and brings it back; Ctrl+Q or closing the window quits.
//
// Returns the process's exit code: 0 after a finished script or a quit, 1 when a script command
// failed (the shots taken before it stay written), 2 for a bad command line or when no window
// can be opened and no script is given.
#pragma once

#include <memory>
#include <string>

namespace kit {

class ApplicationDelegate;

// What the program adds to the runner's usage: lines of its own forms of the command line
// ("       campuscard --print ...\n") and of its own options ("  --print  ...\n").
struct ProgramUsage {
    std::string forms;
    std::string options;
};

// The whole usage: the runner's forms and options with the program's, and the window's keys.
std::string usageText(const ProgramUsage& program = {});

int runApplication(int argc, char** argv, std::shared_ptr<ApplicationDelegate> delegate,
                   const ProgramUsage& program = {});

}  // namespace kit
