// NotificationBanner: how a notification that fired while the client was in the background
// reaches the person at the window: a banner over the top of the screen with the client's icon,
// its name and the notification's text.
//
// The banner shows the newest notification in Application::deliveredNotifications() while the
// application is not active; opening it (a tap on the banner) opens that notification through
// Application::openNotification, as a tap on a phone's banner does. The renderer draws it over
// everything else, so the window and script shots show it alike. Main thread.
#pragma once

#include <optional>

#include "kit/render/Canvas.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/LocalNotification.h"

namespace kit {

class NotificationBanner {
public:
    // The notification the banner shows now, if any.
    static std::optional<LocalNotification> shown();
    // Where the banner lies on a screen of that size (points).
    static Rect frame(Size screen);
    static void draw(Canvas& canvas, const LocalNotification& notification, Size screen);
    // A tap at `p` (screen points): when it falls on the banner shown, opens its notification
    // and returns true.
    static bool tap(Point p, Size screen);
};

}  // namespace kit
