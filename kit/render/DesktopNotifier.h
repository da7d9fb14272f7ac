// DesktopNotifier: a notification of the client posted to the desktop's notification service
// (libnotify), beside the window's own banner.
//
// Posting needs a session bus and a service that answers on it; without them (no
// DBUS_SESSION_BUS_ADDRESS and no bus in XDG_RUNTIME_DIR, a headless machine, a program built
// without libnotify) post() shows nothing, reports nothing and returns false. Main thread; one
// notifier a window host.
#pragma once

#include <string>

namespace kit {

class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Whether a session bus is there to try.
    static bool sessionBusPresent();
    // Shows `body` under `title` with the client's icon; true when the service took it.
    bool post(const std::string& title, const std::string& body);

private:
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace kit
