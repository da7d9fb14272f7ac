/*
 * Works out a text's layout on demand from the label's fields and bounds, keeping no cached
 * result. fittedFont settles the size, lines breaks and cuts the text in that font, and textRect
 * measures those lines to place them. sizeThatFits goes by the offered width and the unshrunk font
 * instead of the bounds, so it gives a useful answer before the label has a frame.
 */
#include "kit/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// Maps modes other than CharWrap, the default TruncateTail among them, to word wrapping, so text
// over several lines breaks between words.
LineBreakMode wrapMode(LineBreakMode m) {
    return m == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
}

}  // namespace

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
    numberOfLines_ = std::max(0, n);
}

void Label::setLineBreakMode(LineBreakMode m) {
    lineBreakMode_ = m;
}

Font Label::fittedFont() const {
    Font f = font_;
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty())
        return f;
    double width = f.widthOf(text_);
    double room = bounds().width();
    if (width <= room || width <= 0)
        return f;
    // The floor for shrinking: a scale factor of 0.5 on a 17 point font gives 8.5. Without a
    // factor the minimum size counts, but at least 1 point.
    double smallest = minimumScaleFactor_ > 0 ? font_.size * minimumScaleFactor_
                                              : std::max(minimumFontSize_, 1.0);
    // Text 200 wide in 100 of room takes a 17 point font to 8.5. When the floor wins, the text can
    // stay wider than the bounds, which is why textRect clamps its width.
    f.size = std::max(smallest, font_.size * room / width);
    return f;
}

std::vector<std::string> Label::lines() const {
    if (text_.empty())
        return {};
    Font f = fittedFont();
    std::vector<std::string> all;
    if (numberOfLines_ == 1) {
        // One line: line breaks in the text show as blanks.
        std::string one = text_;
        std::replace(one.begin(), one.end(), '\n', ' ');
        all.push_back(one);
    } else {
        all = f.wrap(text_, bounds().width(), wrapMode(lineBreakMode_));
    }
    size_t limit = all.size();
    if (numberOfLines_ > 0)
        limit = std::min<size_t>(limit, numberOfLines_);
    // The tiny addend keeps a height of exactly n lines from rounding down to n - 1. One line
    // survives even in bounds lower than a line.
    auto fit = static_cast<size_t>(std::floor(bounds().height() / f.lineHeight() + 1e-9));
    limit = std::min(limit, std::max<size_t>(1, fit));
    all.resize(limit);
    return all;
}

Rect Label::textRect() const {
    auto ls = lines();
    Font f = fittedFont();
    double w = 0;
    for (auto& l : ls)
        w = std::max(w, f.widthOf(l));
    w = std::min(w, bounds().width());
    double h = ls.size() * f.lineHeight();
    // Justified and Natural keep x at 0, as Left does.
    double x = 0;
    if (alignment_ == TextAlignment::Center)
        x = (bounds().width() - w) / 2;
    if (alignment_ == TextAlignment::Right)
        x = bounds().width() - w;
    return {x, (bounds().height() - h) / 2, w, h};
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty())
        return {0, 0};
    // A width of zero or less means no limit.
    double maxWidth = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    if (numberOfLines_ == 1) {
        return {std::min(font_.widthOf(text_), maxWidth), font_.lineHeight()};
    }
    double maxHeight = numberOfLines_ > 0 ? numberOfLines_ * font_.lineHeight()
                                          : std::numeric_limits<double>::infinity();
    return font_.sizeOfText(text_, maxWidth, wrapMode(lineBreakMode_), maxHeight);
}

std::string Label::describeSelf() const {
    return View::describeSelf() + " \"" + text_ + "\"";
}

}  // namespace kit
