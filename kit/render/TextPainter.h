// TextPainter: draws texts with Pango into a cairo context, in the kit's fonts.
//
// Fonts, hinting and glyph placement are the text metric's (TextMetric), so a line is drawn as
// wide as the layout measured it. Layout of the view tree never depends on this class: labels
// come with their lines broken by the metric, and this class only places each line in its box,
// shortening it with an ellipsis when the drawn line is wider than the box and the caller asks
// for truncation.
//
// The painter belongs to one cairo context (not owned) and is used on the thread that made it.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <utility>

#include "kit/render/CairoHandles.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMetric.h"

namespace kit {

class TextPainter {
public:
    explicit TextPainter(cairo_t* cr);
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // One line of `text` in `box` (user space), centred vertically, placed by `alignment`.
    // A line wider than the box is cut to it: with an ellipsis at the end, start or middle for
    // the truncating modes, clipped at the box's right edge for the others.
    void drawLine(const std::string& text, const Font& font, const Color& color, const Rect& box,
                  TextAlignment alignment, LineBreakMode mode = LineBreakMode::TruncateTail);

    // A paragraph wrapped by Pango into the box's width (blanks first, then characters), from
    // the box's top (or centred in it); lines below the box's bottom are left out. Returns the
    // height drawn.
    double drawParagraph(const std::string& text, const Font& font, const Color& color,
                         const Rect& box, TextAlignment alignment, bool centredVertically = false);

    // The width the text takes on one line when drawn.
    double widthOf(const std::string& text, const Font& font);

private:
    PangoLayout* layoutFor(const std::string& text, const Font& font);
    PangoFontDescription* descriptionOf(const Font& font);

    TextMetric::FontUse use_;  // first: held until the context and layout are gone
    cairo_t* cr_;
    PangoContextHandle context_;
    PangoLayoutHandle layout_;  // reused for every text
    std::map<std::pair<double, bool>, PangoFontDescriptionHandle> fonts_;
};

}  // namespace kit
