/*
 * Paints a window, or a single view, into a cairo image surface that is kept from one frame to the
 * next, then hands out its pixels, an Image or a PNG file. Layout is brought up to date first; a
 * TreeWalker then draws the views at their animated positions, and drawWindow lays the keyboard,
 * status bar, alert, background dimming and banner over them in that order. Drawing also records
 * whether anything animates. A Frame only points into the shared surface, so it must be used
 * before the next render.
 */
#include "kit/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "kit/base/AppPaths.h"
#include "kit/base/Clock.h"
#include "kit/base/Log.h"
#include "kit/render/AlertLayout.h"
#include "kit/render/Canvas.h"
#include "kit/render/NotificationBanner.h"
#include "kit/render/PngEncoder.h"
#include "kit/render/TextPainter.h"
#include "kit/render/ViewPainter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Application.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/PreparedFrame.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

const Color kTint = Color::rgba(0, 0.478, 1);

// Draws a view and what lies in it, depth first, back to front, each where an animation under
// way shows it (Animator::presentationOf), with the views that are leaving in a transition.
class TreeWalker {
public:
    TreeWalker(Canvas& canvas, const RenderOptions& options)
        : canvas_(canvas), painter_(canvas, options.webPageTiles), animator_(Animator::shared()) {}

    // `shift`: a departing view's way out so far.
    void draw(View& view, Point shift = {}) {
        if (view.isHidden())
            return;
        Animator::Presentation shown = animator_.presentationOf(view);
        if (shown.alpha < 0.01)
            return;
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        cairo_translate(cr, shown.frame.x() + shift.x, shown.frame.y() + shift.y);
        bool group = shown.alpha < 0.999;
        // A translucent view is drawn apart and blended once as a whole; otherwise its overlapping
        // subviews would show through one another. Views close to opaque skip the cost of the
        // extra layer.
        if (group)
            cairo_push_group(cr);
        // This inner pair confines the shift and the clip made for the content. It has to be
        // closed before the group is popped, because cairo wants saves and restores balanced
        // inside a group.
        cairo_save(cr);
        Rect b{shown.boundsOrigin, view.bounds().size};
        // Moves the bounds origin to the frame's corner. A scroll view whose origin is at y 100
        // has its content drawn 100 points higher.
        cairo_translate(cr, -b.x(), -b.y());
        drawContent(view, b);
        cairo_restore(cr);
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, shown.alpha);
        }
        cairo_restore(cr);
    }

    bool animates() const { return painter_.drewAnimation(); }

private:
    void drawContent(View& view, const Rect& b) {
        double radius = view.cornerRadius();
        // The order from here on is the stacking order: background, clip, what lies below, the
        // recorded drawing, subviews, what lies above, border. The clip stays in force until draw
        // restores the context, so it also bounds the border.
        canvas_.fillRoundedRect(b, radius, view.backgroundColor());
        if (view.clipsToBounds())
            canvas_.clipTo(b, radius);
        painter_.paintBelow(view);
        const DisplayList& list = view.displayList();
        if (!list.isEmpty())
            canvas_.replay(list);
        std::vector<Animator::Departing> departing = animator_.departingIn(view);
        // Marks departing views already painted. One whose `below` is no longer among the subviews
        // matches no child and is picked up by the final pass, and the marks keep that pass from
        // painting the others twice.
        std::vector<bool> drawn(departing.size(), false);
        // Departing views just below `child` (null: those over every subview).
        auto drawDepartingBelow = [&](const View* child) {
            for (size_t i = 0; i < departing.size(); ++i) {
                if (drawn[i] || (child && departing[i].below != child))
                    continue;
                drawn[i] = true;
                draw(*departing[i].view, departing[i].offset);
            }
        };
        if (!view.subviews().empty()) {
            // In this view's bounds coordinates, the same space as the children's frames, so the
            // two can be compared directly. Each child restores the context, which keeps the value
            // good for the whole loop.
            Rect visible = canvas_.clipExtents();
            // The list may change under a view's drawing hooks; walk a copy of the pointers.
            std::vector<std::shared_ptr<View>> children = view.subviews();
            for (const auto& child : children) {
                // Done before the child's own visibility is tested, so a hidden child still marks
                // the place of a view leaving beneath it.
                if (!departing.empty())
                    drawDepartingBelow(child.get());
                if (child->isHidden() || child->alpha() < 0.01)
                    continue;
                // A view wholly outside what can be seen is skipped unless its own subviews may
                // stick out of it.
                if (!animator_.presentationOf(*child).frame.intersects(visible) &&
                    (child->clipsToBounds() || child->subviews().empty()))
                    continue;
                draw(*child);
            }
        }
        if (!departing.empty())
            drawDepartingBelow(nullptr);
        painter_.paintAbove(view);
        if (view.borderWidth() > 0)
            canvas_.strokeRoundedRect(b, radius, view.borderWidth(), view.borderColor());
    }

    Canvas& canvas_;
    ViewPainter painter_;
    Animator& animator_;
};

void drawStatusBar(Canvas& canvas, double width) {
    double h = Screen::statusBarHeight();
    // A screen without a status bar reports no height, and nothing is drawn.
    if (h <= 0)
        return;
    canvas.fillRect({0, 0, width, h}, Color::black());
    std::time_t now = static_cast<std::time_t>(Clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[8];
    // The longest time, such as 23:59, takes six bytes with its terminator. Hours have no leading
    // zero, so five past nine reads 9:05.
    std::snprintf(text, sizeof text, "%d:%02d", tm.tm_hour, tm.tm_min);
    canvas.text().drawLine(text, Font::boldSystemFont(12), Color::white(), {0, 0, width, h},
                           TextAlignment::Center);
    // The battery, full.
    Rect battery{width - 32, h / 2 - 5, 22, 10};
    // On a bar 320 points wide and 20 high the outline spans x 288 to 310 and y 5 to 15, and the
    // small contact continues it to 311.5.
    canvas.strokeRoundedRect(battery, 2, 1, Color::white());
    canvas.fillRect(battery.insetBy(2, 2), Color::white());
    canvas.fillRect({battery.maxX(), battery.midY() - 2, 1.5, 4}, Color::white());
}

// `appeared`: how far the alert has come in (1: all the way): the screen darkens, and the box
// fades in from a little larger than its size.
void drawAlert(Canvas& canvas, const AlertView& alert, Size screen, double appeared) {
    // The darkening is drawn outside the group below and fades by its own alpha, so it covers the
    // full screen and does not zoom with the box.
    canvas.fillRect({0, 0, screen.width, screen.height}, Color::black().withAlpha(0.4 * appeared));
    AlertLayout layout = AlertLayout::of(alert, screen);
    cairo_t* cr = canvas.cr();
    bool entering = appeared < 0.999;
    if (entering) {
        // The zoom falls from 1.15 at the start through 1.075 halfway to 1 at the end.
        double zoom = 1.15 - 0.15 * appeared;
        cairo_save(cr);
        cairo_push_group(cr);
        // Scaling between these two translations keeps the centre of the box in place; scaling
        // alone would grow it away from the screen's origin.
        cairo_translate(cr, layout.box.midX(), layout.box.midY());
        cairo_scale(cr, zoom, zoom);
        cairo_translate(cr, -layout.box.midX(), -layout.box.midY());
    }
    canvas.fillRoundedRect(layout.box, 7, Color::white(0.97));
    if (!layout.title.isEmpty())
        canvas.text().drawParagraph(alert.title(), AlertLayout::titleFont(), Color::black(),
                                    layout.title.insetBy(0, -1), TextAlignment::Center, true);
    if (!layout.message.isEmpty())
        canvas.text().drawParagraph(alert.message(), AlertLayout::messageFont(), Color::black(),
                                    layout.message.insetBy(0, -1), TextAlignment::Center, true);
    Color line = Color::white(0.8);
    double hair = canvas.hairline();
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const Rect& r = layout.buttons[i];
        // The line is one device pixel thick, half a point at scale 2.
        canvas.fillRect({r.x(), r.y(), r.width(), hair}, line);
        // With two buttons abreast, the second one's left edge carries the line that divides them.
        if (layout.sideBySide && i == 1)
            canvas.fillRect({r.x(), r.y(), hair, r.height()}, line);
        bool cancel = static_cast<int>(i) == alert.cancelButtonIndex();
        canvas.text().drawLine(alert.buttonTitleAtIndex(static_cast<int>(i)),
                               AlertLayout::buttonFont(cancel), kTint, r.insetBy(8, 0),
                               TextAlignment::Center);
    }
    if (entering) {
        // The group was pushed after the save, so it is popped and painted before the restore.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, appeared);
        cairo_restore(cr);
    }
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(options) {
    // A scale that is not positive falls back to the screen's, then to 2. Canvas::hairline divides
    // by it, so zero must not get through.
    if (options_.scale <= 0)
        options_.scale = Screen::scale() > 0 ? Screen::scale() : 2;
}

Renderer::~Renderer() = default;

cairo_surface_t* Renderer::surfaceFor(int width, int height) {
    // A view of no size still gets a surface of one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    // The surface is reused while the size stays the same. A change of size frees it, so pointers
    // from an earlier call may be dead after this one.
    if (surface_ && (cairo_image_surface_get_width(surface_.get()) != width ||
                     cairo_image_surface_get_height(surface_.get()) != height))
        surface_.reset();
    if (!surface_)
        surface_.reset(PreparedFrame::take(width, height));  // made ahead at launch
    if (!surface_) {
        // cairo never returns null here, so callers can draw without a check even when the
        // creation failed.
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        // cairo hands out an inert surface on failure: drawing on it does nothing.
        if (cairo_status_t status = cairo_surface_status(surface_.get());
            status != CAIRO_STATUS_SUCCESS)
            Log::debug("Renderer", "no " + std::to_string(width) + "x" + std::to_string(height) +
                                       " surface: " + cairo_status_to_string(status));
    }
    return surface_.get();
}

void Renderer::drawWindow(Window& window, cairo_t* cr, double scale) {
    TextPainter text(cr);
    Canvas canvas(cr, text, images_, scale);
    Size size = window.bounds().size;
    // The surface still holds the previous frame, and this opaque fill covers it.
    canvas.fillRect({0, 0, size.width, size.height}, Color::black());
    TreeWalker walker(canvas, options_);
    walker.draw(window);
    // The keyboard over the views, while shown or sliding away.
    if (auto keys = Keyboard::drawnOver(window);
        keys && !window.isHidden() &&
        Animator::shared().presentationOf(*keys).frame.intersects(window.bounds()))
        walker.draw(*keys);
    // Read after the keyboard has been drawn too, so an animation in either tree counts.
    animates_ = walker.animates();
    if (options_.statusBar && !window.isHidden())
        drawStatusBar(canvas, size.width);
    if (auto alert = AlertView::topAlert())
        drawAlert(canvas, *alert, size, Animator::shared().progress(alert.get()));
    // Dimming comes after the alert and before the banner: the alert darkens with the rest of the
    // window while the banner keeps its full brightness.
    if (options_.dimInBackground &&
        Application::shared().applicationState() == Application::State::Background)
        canvas.fillRect({0, 0, size.width, size.height}, Color::black().withAlpha(0.66));
    if (auto banner = NotificationBanner::shown())
        NotificationBanner::draw(canvas, *banner, size);
}

Renderer::Frame Renderer::renderWindowFrame(Window& window) {
    View::layoutAllWindows();
    Size size = window.bounds().size;
    double scale = options_.scale;
    // Sizes are rounded to whole pixels: 375 points at scale 1.5 make 562.5, which becomes 563.
    cairo_surface_t* surface = surfaceFor(static_cast<int>(std::lround(size.width * scale)),
                                          static_cast<int>(std::lround(size.height * scale)));
    {
        // The block ends the context before the pixels are read.
        CairoContext cr(cairo_create(surface));
        cairo_scale(cr.get(), scale, scale);
        drawWindow(window, cr.get(), scale);
    }
    // cairo asks for a flush before the surface's memory is read directly, since drawing may still
    // be pending.
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
}

std::shared_ptr<Image> Renderer::renderWindow(Window& window) {
    renderWindowFrame(window);
    // The Frame returned above is not needed, because surface_ is the very surface it points into.
    return imageOf(surface_.get());
}

std::shared_ptr<Image> Renderer::renderView(View& view) {
    View::layoutAllWindows();
    view.layoutIfNeeded();
    double scale = options_.scale;
    Size size = view.bounds().size;
    cairo_surface_t* surface = surfaceFor(static_cast<int>(std::lround(size.width * scale)),
                                          static_cast<int>(std::lround(size.height * scale)));
    {
        CairoContext owner(cairo_create(surface));
        cairo_t* cr = owner.get();
        // Unlike a window, a view may leave parts unpainted, so the reused surface is wiped to
        // transparent first. OVER must be set again, or all later drawing would erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale, scale);
        TextPainter text(cr);  // made after the context, so it goes first
        Canvas canvas(cr, text, images_, scale);
        TreeWalker walker(canvas, options_);
        // TreeWalker::draw moves to the view's frame; this cancels that move, so a view at 40, 60
        // in its parent lands in the picture's corner.
        cairo_translate(cr, -view.frame().x(), -view.frame().y());
        walker.draw(view);
        animates_ = walker.animates();
    }
    cairo_surface_flush(surface);
    return imageOf(surface);
}

bool Renderer::writePng(Window& window, const std::filesystem::path& file) {
    // The data belongs to surface_ and is encoded at once, before another render can change it.
    Frame frame = renderWindowFrame(window);
    // zlib's fastest level: a shot costs a few milliseconds to compress, and stays lossless.
    std::string bytes = PngEncoder::encodePremultiplied(frame.data, frame.width, frame.height,
                                                        static_cast<size_t>(frame.stride));
    // This also catches a surface that could not be made: it has no pixel data, the encoder
    // returns nothing, and no file is written.
    if (bytes.empty())
        return false;
    namespace fs = std::filesystem;
    return writeFileAtomically(file, bytes,
                               fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
}

std::shared_ptr<Image> Renderer::imageOf(cairo_surface_t* surface) const {
    return Image::copyOfSurface(surface, options_.scale);
}

}  // namespace kit
