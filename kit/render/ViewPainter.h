// ViewPainter: the look of each kind of view of the kit, drawn by the renderer.
//
// The renderer draws a view as: its background colour (with its corner radius), paintBelow(),
// the view's display list, its subviews, paintAbove(), and its border. paintBelow() draws what
// a view shows of its own beneath its subviews (a label's text, an image, a field's text and
// border, a web page's text, a switch, page dots, a spinner, a calendar, a bar's background
// image and tab items); paintAbove() what lies over them (a cell's accessory). Views the kit
// builds from subviews (buttons, toasts, cells' labels) need nothing here. Coordinates are the
// view's bounds.
#pragma once

#include "kit/render/Canvas.h"
#include "kit/ui/View.h"

namespace kit {

class ViewPainter {
public:
    // `webPageTiles`: web pages copied from their tiles (see kit::WebPageTiles), else drawn
    // straight.
    explicit ViewPainter(Canvas& canvas, bool webPageTiles = true)
        : canvas_(canvas), webPageTiles_(webPageTiles) {}

    void paintBelow(View& view);
    void paintAbove(View& view);

    // Whether anything drawn so far moves by itself (a running spinner), so a window showing it
    // should be drawn again soon.
    bool drewAnimation() const { return animation_; }

private:
    Canvas& canvas_;
    bool webPageTiles_;
    bool animation_ = false;
};

}  // namespace kit
