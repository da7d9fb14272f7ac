/*
 * Measures and edits UTF-8 text by decoded character, so offsets never split a multi-byte
 * sequence.
 */
#include "kit/ui/TextRange.h"

#include <algorithm>

#include "kit/ui/Font.h"

namespace kit {

size_t textLength(const std::string& utf8) {
    return decodeUtf8(utf8).size();
}

std::string replaceInText(const std::string& utf8, TextRange range,
                          const std::string& replacement) {
    std::u32string text = decodeUtf8(utf8);
    // Clamps the range to the text: {3, 10} on "Hello" replaces the last two characters, and a
    // location past the end appends.
    size_t at = std::min(range.location, text.size());
    size_t len = std::min(range.length, text.size() - at);
    text.replace(at, len, decodeUtf8(replacement));
    return encodeUtf8(text);
}

}  // namespace kit
