// Font: a font name, a size in points and a bold flag, with the text metric.
//
// Texts measure in the face the renderer draws with (see TextMetric), headless and drawn alike,
// so a line laid out to fit is drawn whole; a line is 1.2 em high. Layout takes at most a bounded
// prefix of a text (boundedText), so a huge text from outside costs no more to measure, wrap or
// draw than a screenful.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/Utf8.h"
#include "kit/ui/Geometry.h"

namespace kit {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct Font {
    std::string name = "System";
    double size = 17;
    bool bold = false;

    static Font systemFont(double size) { return {"System", size, false}; }
    static Font boldSystemFont(double size) { return {"System-Bold", size, true}; }
    static Font named(std::string name, double size) { return {std::move(name), size, false}; }

    double lineHeight() const { return size * 1.2; }
    // Width of one line of text (line breaks measure as blanks).
    double widthOf(std::string_view utf8) const;
    // The text broken into lines no wider than `maxWidth` (forced breaks at '\n'). WordWrap
    // breaks after blanks where it can and inside a word only when the word alone is too wide;
    // the other modes break at any character.
    std::vector<std::string> wrap(std::string_view utf8, double maxWidth,
                                  LineBreakMode mode = LineBreakMode::WordWrap) const;
    // The size the text takes when wrapped into `maxWidth`: the widest line by the number of
    // lines times the line height. Only whole lines that fit into `maxHeight` count (at least
    // one). The empty text is 0 by 0.
    Size sizeOfText(std::string_view utf8, double maxWidth,
                    LineBreakMode mode = LineBreakMode::WordWrap,
                    double maxHeight = std::numeric_limits<double>::infinity()) const;

    bool operator==(const Font&) const = default;
};

// The most bytes of a text that layout and drawing take.
inline constexpr size_t kMaxLaidOutBytes = 16384;
// The text when it has at most kMaxLaidOutBytes bytes; else its first bytes, cut at a character
// boundary, followed by an ellipsis ("…"), kMaxLaidOutBytes bytes at most in all.
std::string boundedText(std::string_view utf8);

}  // namespace kit
