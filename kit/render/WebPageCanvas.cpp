/*
 * Turns a page's drawing calls into canvas calls, all under the one scale set in the constructor.
 * Clips nest as saved canvas states on top of that scale, and clips_ counts those still open.
 * Restores must therefore run in reverse order, with the scale's own save undone last.
 */
#include "kit/render/WebPageCanvas.h"

namespace kit {

WebPageCanvas::WebPageCanvas(Canvas& canvas, double scale) : canvas_(canvas) {
    canvas_.save();
    cairo_scale(canvas_.cr(), scale, scale);
}

WebPageCanvas::~WebPageCanvas() {
    // Clips still open are undone first, so that the final restore matches the constructor's save
    // and takes the scale off.
    while (clips_-- > 0)
        canvas_.restore();
    canvas_.restore();
}

void WebPageCanvas::fillRect(const Rect& r, const Color& c, double radius) {
    canvas_.fillRoundedRect(r, radius, c);
}

void WebPageCanvas::fillEllipse(const Rect& r, const Color& c) {
    canvas_.fillEllipse(r, c);
}

void WebPageCanvas::strokeRect(const Rect& r, double width, const Color& c) {
    canvas_.strokeRoundedRect(r, 0, width, c);
}

void WebPageCanvas::drawText(const std::string& text, const TextStyle& style, const Color& c,
                             const Rect& box) {
    double lineHeight = style.font.lineHeight();
    // The run's line box centred on the layout's line: the box's top plus its ascent is the
    // baseline the layout measured.
    double top = box.y() + style.ascent - style.font.size * 0.95;
    // The extra width (72 at font size 16) leaves room for a run that measures wider here than in
    // the layout, which Clip could otherwise cut.
    Rect line{box.x(), top, box.width() + style.font.size * 4 + 8, lineHeight};
    canvas_.text().drawLine(text, style.font, c, line, TextAlignment::Left, LineBreakMode::Clip);
    if (style.underline || style.lineThrough) {
        double width = std::min(box.width(), canvas_.text().widthOf(text, style.font));
        double thickness = std::max(1.0, style.font.size / 16);
        if (style.underline) {
            // A tenth of the font size below the baseline: 1.05 less the 0.95 taken off in top.
            double y = top + style.font.size * 1.05;
            canvas_.fillRect({box.x(), y, width, thickness}, c);
        }
        if (style.lineThrough) {
            double y = top + lineHeight / 2;
            canvas_.fillRect({box.x(), y, width, thickness}, c);
        }
    }
}

void WebPageCanvas::drawImage(const std::shared_ptr<Image>& image, const Rect& dest,
                              const Rect& clip) {
    canvas_.save();
    canvas_.clipTo(clip);
    canvas_.drawImage(image, dest);
    canvas_.restore();
}

void WebPageCanvas::drawPlaceholder(const Rect& dest) {
    canvas_.drawPlaceholder("", dest);
    // A picture frame's corner mark, so a missing picture reads as one.
    if (dest.width() >= 12 && dest.height() >= 12) {
        Rect mark{dest.x() + 3, dest.y() + 3, 6, 6};
        canvas_.fillRect(mark, Color::white(0.7));
    }
}

void WebPageCanvas::pushClip(const Rect& r, double radius) {
    canvas_.save();
    canvas_.clipTo(r, radius);
    ++clips_;
}

void WebPageCanvas::popClip() {
    // Without a matching push, a restore here would undo the constructor's scale.
    if (clips_ <= 0)
        return;
    canvas_.restore();
    --clips_;
}

}  // namespace kit
