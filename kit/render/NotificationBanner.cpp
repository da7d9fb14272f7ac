/*
 * Places and paints a banner for the last of the application's delivered notifications, and
 * answers taps on it. It keeps no state of its own: shown() asks the Application afresh on every
 * call, so nothing has to be updated when a notification arrives or is opened. Painting and hit
 * testing both take their rectangle from frame(), so the area that can be tapped is the box that
 * was drawn.
 */
#include "kit/render/NotificationBanner.h"

#include "kit/base/Bundle.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"

namespace kit {

std::optional<LocalNotification> NotificationBanner::shown() {
    Application& app = Application::shared();
    if (app.applicationState() == Application::State::Active ||
        app.deliveredNotifications().empty())
        return std::nullopt;
    return app.deliveredNotifications().back();
}

Rect NotificationBanner::frame(Size screen) {
    // On a screen 320 points wide the box is 304 wide and 66 high, 8 points in from both sides and
    // 4 below the status bar.
    double top = Screen::statusBarHeight() + 4;
    return {8, top, screen.width - 16, 66};
}

void NotificationBanner::draw(Canvas& canvas, const LocalNotification& n, Size screen) {
    Rect box = frame(screen);
    canvas.fillRoundedRect(box.offsetBy(0, 1), 11, Color::black().withAlpha(0.25));
    canvas.fillRoundedRect(box, 11, Color::white(0.13, 0.94));
    Rect icon{box.x() + 10, box.y() + 10, 30, 30};
    canvas.save();
    canvas.clipTo(icon, 7);
    canvas.fillRect(icon, Color::white());
    canvas.drawImage(Image::named(Bundle::kIconName), icon.insetBy(1, 1));
    canvas.restore();
    double left = icon.maxX() + 10;
    double width = box.maxX() - 10 - left;
    canvas.text().drawLine(Bundle::displayName(), Font::boldSystemFont(15), Color::white(),
                           {left, box.y() + 7, width, 19}, TextAlignment::Left);
    canvas.text().drawLine("现在", Font::systemFont(12), Color::white(0.6),
                           {left, box.y() + 7, width, 19}, TextAlignment::Right);
    canvas.save();
    // The body starts 27 points down, under the name, and stops 4 short of the bottom, which
    // leaves 66 - 4 - 27 = 35 points; the clip cuts what needs more.
    Rect text{left, box.y() + 27, width, box.maxY() - 4 - (box.y() + 27)};
    canvas.clipTo(text);
    canvas.text().drawParagraph(n.alertBody, Font::systemFont(14), Color::white(0.9), text,
                                TextAlignment::Left);
    canvas.restore();
}

bool NotificationBanner::tap(Point p, Size screen) {
    auto n = shown();
    if (!n || !frame(screen).contains(p))
        return false;
    return Application::shared().openNotification(n->identifier);
}

}  // namespace kit
