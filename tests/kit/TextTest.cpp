// The shared text conversions: which characters each HTML escaping replaces, percent escaping
// byte by byte, and a lower case that leaves UTF-8 alone.
#include <gtest/gtest.h>

#include "kit/base/Text.h"

namespace {

struct HtmlCase {
    kit::HtmlEscape escape;
    const char* escaped;
};

bool letterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

TEST(TextTest, EachHtmlEscapingReplacesItsCharactersAndAmpersandsAlways) {
    const std::string text = "a&b<c>d\"e'f";
    for (const HtmlCase& c : {
             HtmlCase{kit::HtmlEscape::Text, "a&amp;b&lt;c&gt;d\"e'f"},
             HtmlCase{kit::HtmlEscape::Attribute, "a&amp;b<c>d&quot;e'f"},
             HtmlCase{kit::HtmlEscape::All, "a&amp;b&lt;c&gt;d&quot;e'f"},
         }) {
        EXPECT_EQ(kit::htmlEscaped(text, c.escape), c.escaped);
        std::string out = "kept:";
        kit::appendHtmlEscaped(out, text, c.escape);
        EXPECT_EQ(out, std::string("kept:") + c.escaped);
    }
    EXPECT_EQ(kit::htmlEscaped("&amp;"), "&amp;amp;");  // escaped again, never taken as escaped
}

TEST(TextTest, PercentEncodingEscapesEachByteNotKeptInCapitalHex) {
    EXPECT_EQ(kit::percentEncoded("a b&校", letterOrDigit), "a%20b%26%E6%A0%A1");
    EXPECT_EQ(kit::percentEncoded("a b+", letterOrDigit, true), "a+b%2B");
    EXPECT_EQ(kit::percentEncoded(std::string("\0\xff", 2), letterOrDigit), "%00%FF");
}

TEST(TextTest, LowerChangesOnlyAsciiCapitals) {
    EXPECT_EQ(kit::lower("HTTP://Host.EDU:8070/校园卡ÄZ"), "http://host.edu:8070/校园卡Äz");
}
