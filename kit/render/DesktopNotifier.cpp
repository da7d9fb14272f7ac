#include "kit/render/DesktopNotifier.h"

#include <cstdlib>
#include <filesystem>

#include "kit/base/Bundle.h"

#ifdef CAMPUSCARD_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace kit {

bool DesktopNotifier::sessionBusPresent() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

#ifdef CAMPUSCARD_HAVE_LIBNOTIFY

DesktopNotifier::~DesktopNotifier() {
    if (started_)
        notify_uninit();
}

bool DesktopNotifier::post(const std::string& title, const std::string& body) {
    // Without a bus, GLib would try to start one; a machine without a desktop gets the banner only.
    if (failed_ || !sessionBusPresent())
        return false;
    if (!started_) {
        if (!notify_init(Bundle::displayName().c_str())) {
            failed_ = true;
            return false;
        }
        started_ = true;
    }
    std::string icon;
    if (auto path = Bundle::resourcePath(Bundle::kIconName))
        icon = path->string();
    NotifyNotification* n =
        notify_notification_new(title.c_str(), body.c_str(), icon.empty() ? nullptr : icon.c_str());
    if (!n)
        return false;
    GError* error = nullptr;
    bool shown = notify_notification_show(n, &error);
    if (error) {
        g_error_free(error);
        // No service answers on this bus: stop asking for the rest of the run.
        failed_ = true;
    }
    g_object_unref(G_OBJECT(n));
    return shown;
}

#else

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::post(const std::string&, const std::string&) {
    return false;
}

#endif

}  // namespace kit
