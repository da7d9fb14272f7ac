// WebPainter: what a laid-out web page needs to be drawn, supplied by the renderer.
//
// kit::WebPageView lays its page out headless and, when the renderer draws it, calls these
// operations in the page's own coordinates (CSS pixels from the page's top left); the painter
// maps them onto the view (the page's scale included). Texts come with the font the page's
// layout measured them in, so a painter only places them. The painter is borrowed for one
// drawing and used on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace kit {

class WebPainter {
public:
    struct TextStyle {
        Font font;
        bool italic = false;
        bool underline = false;
        bool lineThrough = false;
        double ascent = 0;  // from the box's top to the baseline
    };

    virtual ~WebPainter() = default;

    virtual void fillRect(const Rect& r, const Color& c, double radius = 0) = 0;
    virtual void fillEllipse(const Rect& r, const Color& c) = 0;
    virtual void strokeRect(const Rect& r, double width, const Color& c) = 0;
    // One run of text in `box`: the box's top, left and height as the layout gave them.
    virtual void drawText(const std::string& text, const TextStyle& style, const Color& c,
                          const Rect& box) = 0;
    // The image stretched over `dest`, cut to `clip`.
    virtual void drawImage(const std::shared_ptr<Image>& image, const Rect& dest,
                           const Rect& clip) = 0;
    // What stands for a picture that is missing, failed or too large.
    virtual void drawPlaceholder(const Rect& dest) = 0;
    // Clipping nests: every pushClip is matched by one popClip.
    virtual void pushClip(const Rect& r, double radius = 0) = 0;
    virtual void popClip() = 0;
};

// What a renderer keeps of a page's drawing from one frame to the next (tiles of it, say),
// owned by the kit::WebPageView, which tells it what of the drawing no longer holds.
class WebPageDrawing {
public:
    virtual ~WebPageDrawing() = default;
    // The page changed, went or was laid out again: nothing drawn of it holds.
    virtual void pageChanged() = 0;
    // Pictures changed without a new layout: what was drawn of them (the ids paint() noted)
    // no longer holds; the rest does.
    virtual void picturesChanged(const std::vector<int>& pictures) = 0;
};

}  // namespace kit
