/*
 * Measures and draws text through a single Pango layout that all calls share. layoutFor() puts
 * that layout back to a known state and loads the text; drawLine(), drawParagraph() and widthOf()
 * then add their own settings, read the extents and, for the first two, show it at the cairo
 * position. Because the layout is shared, each must finish with it before the next text is loaded.
 */
#include "kit/render/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "kit/ui/TextMetric.h"

namespace kit {

namespace {

// Pango takes valid UTF-8 only; anything else becomes U+FFFD, as the kit's metric counts it.
std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    return encodeUtf8(decodeUtf8(text));
}

// Line breaks become blanks one for one, so a "\r\n" pair leaves two blanks.
std::string oneLine(const std::string& text) {
    std::string out = boundedText(text);
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::replace(out.begin(), out.end(), '\r', ' ');
    return out;
}

PangoEllipsizeMode ellipsizeOf(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::TruncateTail:
            return PANGO_ELLIPSIZE_END;
        case LineBreakMode::TruncateHead:
            return PANGO_ELLIPSIZE_START;
        case LineBreakMode::TruncateMiddle:
            return PANGO_ELLIPSIZE_MIDDLE;
        // The remaining modes give NONE, which drawLine() takes as the sign to clip instead of
        // shortening.
        default:
            return PANGO_ELLIPSIZE_NONE;
    }
}

}  // namespace

TextPainter::TextPainter(cairo_t* cr) : cr_(cr), context_(pango_cairo_create_context(cr)) {
    TextMetric::prepareContext(context_.get());  // measured as the layout measures
    // The layout is made only after the context has been prepared, so it starts with the metric's
    // settings.
    layout_.reset(pango_layout_new(context_.get()));
}

PangoFontDescription* TextPainter::descriptionOf(const Font& font) {
    // Fonts of equal size and boldness share one description. The map keeps ownership, and its
    // nodes do not move, so the returned pointer stays good as later fonts are added.
    auto key = std::make_pair(font.size, TextMetric::isBold(font));
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second.get();
    PangoFontDescriptionHandle d(TextMetric::newDescription(font));
    return fonts_.emplace(key, std::move(d)).first->second.get();
}

PangoLayout* TextPainter::layoutFor(const std::string& text, const Font& font) {
    // Views draw under translations only, which Pango ignores; a new scale re-measures.
    PangoLayout* layout = layout_.get();
    pango_cairo_update_context(cr_, context_.get());
    pango_layout_context_changed(layout);
    // From here on each setting a caller may have changed is put back. Without this, the width or
    // ellipsis of the last drawLine() would carry over into the next measurement.
    pango_layout_set_font_description(layout, descriptionOf(font));
    pango_layout_set_width(layout, -1);
    pango_layout_set_height(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    std::string valid = validUtf8(boundedText(text));
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    return layout;
}

double TextPainter::widthOf(const std::string& text, const Font& font) {
    if (text.empty())
        return 0;
    PangoLayout* layout = layoutFor(oneLine(text), font);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Pango counts in units of 1/PANGO_SCALE, with PANGO_SCALE being 1024: a logical width of
    // 10240 is 10 points.
    return logical.width / static_cast<double>(PANGO_SCALE);
}

void TextPainter::drawLine(const std::string& text, const Font& font, const Color& color,
                           const Rect& box, TextAlignment alignment, LineBreakMode mode) {
    if (text.empty() || box.width() <= 0 || color.a <= 0)
        return;
    PangoLayout* layout = layoutFor(oneLine(text), font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double width = logical.width / static_cast<double>(PANGO_SCALE);
    // The line is first measured with no width limit. The 0.01 of slack keeps a rounding
    // difference from putting an ellipsis on a text that fits.
    bool tooWide = width > box.width() + 0.01;
    PangoEllipsizeMode ellipsize = ellipsizeOf(mode);
    if (tooWide && ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_width(layout, static_cast<int>(box.width() * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, ellipsize);
        pango_layout_get_extents(layout, nullptr, &logical);
        width = std::min(box.width(), logical.width / static_cast<double>(PANGO_SCALE));
    }
    double height = logical.height / static_cast<double>(PANGO_SCALE);
    double x = box.x();
    // Alignment is worked out here, since a line that fits has no layout width for Pango to align
    // in. A 40 wide text in a 100 wide box at 0 starts at 30 centred and at 60 on the right. A
    // line to be clipped stays at the left edge, so its beginning is what shows.
    if (!tooWide || ellipsize != PANGO_ELLIPSIZE_NONE) {
        if (alignment == TextAlignment::Center)
            x = box.x() + (box.width() - width) / 2;
        else if (alignment == TextAlignment::Right)
            x = box.maxX() - width;
    }
    double y = box.y() + (box.height() - height) / 2;
    cairo_save(cr_);
    if (tooWide && ellipsize == PANGO_ELLIPSIZE_NONE) {
        // The clip is meant to cut sideways only: it reaches one text height above and below the
        // box, so tall glyphs stay whole.
        cairo_rectangle(cr_, box.x(), box.y() - height, box.width(), box.height() + 2 * height);
        cairo_clip(cr_);
    }
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    // Subtracting logical.x puts the left edge of the logical rectangle, not the layout's origin,
    // at x.
    cairo_move_to(cr_, x - logical.x / static_cast<double>(PANGO_SCALE), y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
}

double TextPainter::drawParagraph(const std::string& text, const Font& font, const Color& color,
                                  const Rect& box, TextAlignment alignment,
                                  bool centredVertically) {
    if (text.empty() || box.width() <= 0 || box.height() <= 0)
        return 0;
    PangoLayout* layout = layoutFor(text, font);
    pango_layout_set_width(layout, static_cast<int>(box.width() * PANGO_SCALE));
    pango_layout_set_alignment(layout, alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                       : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Capping the height also keeps a paragraph taller than the box at the top, as the centring
    // offset below becomes 0. In a box 100 high, a text 40 high starts 30 down.
    double height = std::min(box.height(), logical.height / static_cast<double>(PANGO_SCALE));
    cairo_save(cr_);
    // The clip follows the box exactly, so a line that straddles the bottom edge is cut through.
    cairo_rectangle(cr_, box.x(), box.y(), box.width(), box.height());
    cairo_clip(cr_);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_move_to(cr_, box.x(), box.y() + (centredVertically ? (box.height() - height) / 2 : 0));
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    return height;
}

}  // namespace kit
