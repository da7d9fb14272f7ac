// Utf8: the code points of a UTF-8 text and back. Invalid bytes count as one U+FFFD each, so a
// text from outside always decodes.
#pragma once

#include <string>
#include <string_view>

namespace kit {

std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

}  // namespace kit
