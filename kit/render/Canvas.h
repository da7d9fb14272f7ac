// Canvas: the drawing operations the renderer needs, over one cairo context.
//
// Coordinates are points in the current view's bounds (the renderer moves the origin from view
// to view); the context's scale turns them into pixels. The canvas borrows the context, the
// text painter and the surface cache; it owns nothing.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "kit/render/SurfaceCache.h"
#include "kit/render/TextPainter.h"
#include "kit/ui/Color.h"
#include "kit/ui/DisplayList.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"
#include "kit/ui/Path.h"

namespace kit {

class Canvas {
public:
    Canvas(cairo_t* cr, TextPainter& text, SurfaceCache& images, double scale)
        : cr_(cr), text_(text), images_(images), scale_(scale) {}

    cairo_t* cr() const { return cr_; }
    TextPainter& text() const { return text_; }
    SurfaceCache& images() const { return images_; }
    double scale() const { return scale_; }
    // One device pixel, in points.
    double hairline() const { return 1 / scale_; }
    // The part of the current view's bounds that can still be drawn into.
    Rect clipExtents() const;

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void clipTo(const Rect& r, double radius = 0);

    void fillRect(const Rect& r, const Color& c);
    void fillRoundedRect(const Rect& r, double radius, const Color& c);
    void fillEllipse(const Rect& r, const Color& c);
    // A border of `width` lying inside `r`.
    void strokeRoundedRect(const Rect& r, double radius, double width, const Color& c);
    void strokeLine(Point a, Point b, double width, const Color& c, bool roundCaps = false);

    // The current path gets a rounded rectangle (radius clamped to half the shorter side).
    void addRoundedRect(const Rect& r, double radius);
    void addPath(const Path& path);
    // Replays a view's recorded drawing.
    void replay(const DisplayList& list);

    // The image stretched over `dest`; a placeholder draws as a light box with its name.
    void drawImage(const std::shared_ptr<Image>& image, const Rect& dest, double alpha = 1);
    void drawPlaceholder(const std::string& name, const Rect& dest);

private:
    void setColor(const Color& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

    cairo_t* cr_;
    TextPainter& text_;
    SurfaceCache& images_;
    double scale_;
};

}  // namespace kit
