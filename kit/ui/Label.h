// Label: a read-only text in a font and colour.
//
// The text is laid out in the label's bounds with the headless metric of Font: broken into at
// most numberOfLines lines (0: as many as fit) by lineBreakMode, aligned by textAlignment and
// centred vertically. With adjustsFontSizeToFitWidth a one-line label draws its text in a font
// shrunk to fit the width, down to minimumScaleFactor of the size (or minimumFontSize points).
// A label takes no touches unless told to. The renderer draws lines() in fittedFont() inside
// textRect().
#pragma once

#include <string>
#include <vector>

#include "kit/ui/Font.h"
#include "kit/ui/View.h"

namespace kit {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    const Color& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const Color& c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f) { minimumScaleFactor_ = f; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // The font the text is drawn in (shrunk when it must fit the width).
    Font fittedFont() const;
    // The lines as drawn in the current bounds.
    std::vector<std::string> lines() const;
    // Where the text lies in the bounds.
    Rect textRect() const;
    // The size the text needs: at most `size.width` wide, within the line limit.
    Size sizeThatFits(Size size) const override;

    std::string describeSelf() const override;

private:
    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_ = Color::white();
    bool highlighted_ = false;
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    double minimumFontSize_ = 0;
    bool enabled_ = true;
};

}  // namespace kit
