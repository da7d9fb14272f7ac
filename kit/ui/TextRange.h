// TextRange: a run of characters in a text, counted in Unicode code points (not bytes), as the
// text-entry delegates receive it.
#pragma once

#include <cstddef>
#include <string>

namespace kit {

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// The number of code points in a UTF-8 text.
size_t textLength(const std::string& utf8);
// The text with `range` (clamped to the text) replaced by `replacement`.
std::string replaceInText(const std::string& utf8, TextRange range, const std::string& replacement);

}  // namespace kit
