// Text: the small text conversions that the kit and the sample server share: ASCII lower case,
// percent escaping and HTML escaping. Each works on bytes, so a UTF-8 text passes through with
// its multibyte characters intact (lower) or escaped byte by byte (percentEncoded).
#pragma once

#include <string>
#include <string_view>

namespace kit {

// `text` with its ASCII capitals made small; every other byte as it was.
std::string lower(std::string_view text);

// `text` with every byte for which keep(byte) is false written as "%XY" (capital hex digits);
// with `blankAsPlus` a blank becomes "+" instead.
std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char byte),
                           bool blankAsPlus = false);

// Which characters appendHtmlEscaped replaces. "&" always becomes "&amp;"; Text also replaces
// "<" and ">" ("&lt;", "&gt;"), Attribute '"' ("&quot;") for a double-quoted attribute value,
// All the four.
enum class HtmlEscape { Text, Attribute, All };

void appendHtmlEscaped(std::string& out, std::string_view text, HtmlEscape escape);
std::string htmlEscaped(std::string_view text, HtmlEscape escape = HtmlEscape::All);

}  // namespace kit
