#include "kit/ui/Font.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/TextMetric.h"

namespace kit {

std::string boundedText(std::string_view utf8) {
    if (utf8.size() <= kMaxLaidOutBytes)
        return std::string(utf8);
    static constexpr std::string_view kEllipsis = "\u2026";
    size_t cut = kMaxLaidOutBytes - kEllipsis.size();
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a character
    return std::string(utf8.substr(0, cut)) + std::string(kEllipsis);
}

double Font::widthOf(std::string_view utf8) const {
    if (utf8.size() > kMaxLaidOutBytes)
        return widthOf(boundedText(utf8));
    return TextMetric::widthOf(utf8, *this);
}

std::vector<std::string> Font::wrap(std::string_view utf8, double maxWidth,
                                    LineBreakMode mode) const {
    if (utf8.size() > kMaxLaidOutBytes)
        return wrap(boundedText(utf8), maxWidth, mode);
    std::vector<std::string> lines;
    std::u32string text = decodeUtf8(utf8);
    std::vector<double> advance = TextMetric::advancesOf(text, *this);
    // A tiny tolerance keeps a text that fits exactly on one line.
    double limit = maxWidth + 1e-9;
    // Near the limit a line is measured whole, as it will be drawn: the kerning between the
    // characters of a pair belongs to the first of them, so a line's own width can differ from
    // the sum of its characters' advances by a little.
    double edge = size * 0.2;
    std::u32string line;
    double width = 0;
    auto flush = [&] {
        lines.push_back(encodeUtf8(line));
        line.clear();
        width = 0;
    };
    auto fits = [&](double grown, char32_t c) {
        if (grown <= limit - edge)
            return true;
        return grown <= limit + edge && widthOf(encodeUtf8(line + c)) <= limit;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            flush();
            continue;
        }
        double w = advance[i];
        if (!line.empty() && !fits(width + w, c)) {
            if (mode == LineBreakMode::WordWrap && c != ' ') {
                size_t blank = line.find_last_of(U' ');
                if (blank != std::u32string::npos) {
                    std::u32string rest = line.substr(blank + 1);
                    line.resize(blank + 1);
                    while (!line.empty() && line.back() == U' ')
                        line.pop_back();
                    flush();
                    line = rest;
                    for (size_t r = i - rest.size(); r < i; ++r)
                        width += advance[r];
                } else {
                    flush();
                }
            } else if (mode == LineBreakMode::WordWrap && c == ' ') {
                // A blank at the end of a full line is swallowed by the break.
                flush();
                continue;
            } else {
                flush();
            }
        }
        line.push_back(c);
        width += w;
    }
    if (!line.empty() || lines.empty() || (!text.empty() && text.back() == '\n'))
        flush();
    return lines;
}

Size Font::sizeOfText(std::string_view utf8, double maxWidth, LineBreakMode mode,
                      double maxHeight) const {
    if (utf8.empty())
        return {0, 0};
    auto lines = wrap(utf8, maxWidth, mode);  // of the bounded text
    size_t fit = lines.size();
    if (std::isfinite(maxHeight)) {
        auto whole = static_cast<size_t>(std::floor(maxHeight / lineHeight() + 1e-9));
        fit = std::min(fit, std::max<size_t>(1, whole));
    }
    double widest = 0;
    for (size_t i = 0; i < fit; ++i)
        widest = std::max(widest, widthOf(lines[i]));
    return {std::min(widest, maxWidth), fit * lineHeight()};
}

}  // namespace kit
