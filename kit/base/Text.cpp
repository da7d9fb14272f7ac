/*
 * Converts text in one pass over its bytes, with no locale and no decoding of characters.
 */
#include "kit/base/Text.h"

namespace kit {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char byte),
                           bool blankAsPlus) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes from 0x80 up positive, so both table indexes stay within 0 to
    // 15: 0xE9 gives 14 and 9, written "%E9". keep() is asked first, so a blank it accepts stays a
    // blank even with blankAsPlus.
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else if (blankAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Appends to what `out` already holds. Text that is escaped already is escaped again: "&lt;"
// becomes "&amp;lt;".
void appendHtmlEscaped(std::string& out, std::string_view text, HtmlEscape escape) {
    bool angles = escape != HtmlEscape::Attribute;
    bool quotes = escape != HtmlEscape::Text;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<' && angles)
            out += "&lt;";
        else if (c == '>' && angles)
            out += "&gt;";
        else if (c == '"' && quotes)
            out += "&quot;";
        else
            out += c;
    }
}

std::string htmlEscaped(std::string_view text, HtmlEscape escape) {
    std::string out;
    out.reserve(text.size());
    appendHtmlEscaped(out, text, escape);
    return out;
}

}  // namespace kit
