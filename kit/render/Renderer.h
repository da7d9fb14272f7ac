// Renderer: draws a window's view tree, as the phone's screen shows it, into a picture.
//
// A window is drawn on black: its views back to front (each with its background colour, corner
// radius, clipping, its own look, its recorded drawing, its subviews and its border, at its
// alpha; hidden views and their subviews draw nothing; scroll views show their content at
// their offset; views that an animation moves where it shows them now, and the views leaving in a
// transition with them: see Animator), then the status bar over the top of the screen, then the
// newest shown alert over the dimmed screen, then, while the application is in the background, the
// banner of the newest notification delivered (NotificationBanner). Only views that reach the
// visible area are visited, so a frame costs what is on screen, not what a list holds. The pending
// layout pass runs first.
//
// Pictures are the window's size in points times the scale (the screen's, 2 by default). The
// renderer keeps the cairo surface of its last frame (the first frame of the screen's size takes
// the pixels the launch prepared: PreparedFrame); images are drawn from their own surfaces,
// made when they decode, so no frame pays for converting one. Main thread only.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>

#include "kit/render/CairoHandles.h"
#include "kit/render/SurfaceCache.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

struct RenderOptions {
    double scale = 0;       // pixels per point; 0: Screen::scale()
    bool statusBar = true;  // the phone's status bar (time and battery) over the window's top
    bool dimInBackground = false;  // the screen darkened while the application is in the background
    // Web pages copied from their tiles (kit::WebPageTiles); without, drawn straight into each
    // frame (tests compare the two).
    bool webPageTiles = true;
};

class Renderer {
public:
    // A frame in cairo's own layout: premultiplied ARGB in native-endian 32-bit words.
    struct Frame {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, stride = 0;
    };

    explicit Renderer(RenderOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const RenderOptions& options() const { return options_; }

    // The window as the screen shows it, as straight RGBA.
    std::shared_ptr<Image> renderWindow(Window& window);
    // One view and its subviews alone, the size of its bounds, on a transparent ground (no
    // status bar, no alert).
    std::shared_ptr<Image> renderView(View& view);
    // The window as a PNG file (written whole or not at all); false when it cannot be written.
    bool writePng(Window& window, const std::filesystem::path& file);
    // The window into the renderer's own surface; valid until the next call.
    Frame renderWindowFrame(Window& window);

    // The last frame drawn as straight RGBA (null before the first).
    std::shared_ptr<Image> lastFrameImage() const {
        return surface_ ? imageOf(surface_.get()) : nullptr;
    }

    // Whether the last frame showed something that moves by itself (a running spinner).
    bool lastFrameAnimates() const { return animates_; }

private:
    cairo_surface_t* surfaceFor(int width, int height);
    void drawWindow(Window& window, cairo_t* cr, double scale);
    std::shared_ptr<Image> imageOf(cairo_surface_t* surface) const;

    RenderOptions options_;
    SurfaceCache images_;
    CairoSurface surface_;  // the last frame
    bool animates_ = false;
};

}  // namespace kit
