// A page made fit for layout: nesting measured on the tree the parser builds (self-closing
// syntax, stray end tags and quoted '>' as the parser reads them), pages beyond the limits shown
// as their text, cell spans clamped as browsers clamp them, outsized table grids refused,
// scripts left out, linked style sheets collected, and the markup written out parsing back to
// the same tree.
#include "kit/ui/WebPageMarkup.h"

#include <gtest/gtest.h>

namespace {

using kit::WebPageMarkup;
using Fallback = kit::WebPageMarkup::Fallback;

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

WebPageMarkup prepare(const std::string& html, size_t maxElements = 20000) {
    WebPageMarkup::Limits limits;
    limits.maxElements = maxElements;
    return WebPageMarkup::prepare(html, limits);
}

const char* const kNestingPieces[] = {"<div>", "<div/>", "<div></x>", "<div title=\"/>\">",
                                      "<span>"};

TEST(WebPageMarkupTest, NestingIsMeasuredOnTheParsedTree) {
    for (const char* piece : kNestingPieces) {
        SCOPED_TRACE(piece);
        // html and body above the 300 elements.
        WebPageMarkup page = prepare(repeated(piece, 300) + "深处");
        EXPECT_FALSE(page.shownAsText());
        EXPECT_EQ(page.depth(), 302);
    }
}

TEST(WebPageMarkupTest, APageTooDeepShowsAsItsText) {
    for (const char* piece : kNestingPieces) {
        for (int times : {401, 5000, 100000}) {
            SCOPED_TRACE(std::string(piece) + " x" + std::to_string(times));
            WebPageMarkup page = prepare(repeated(piece, times) + "深处的文字");
            EXPECT_EQ(page.fallback(), Fallback::TooDeep);
            EXPECT_EQ(page.markup(), "<html><body><p>深处的文字</p></body></html>");
        }
    }
}

TEST(WebPageMarkupTest, TagsThatDoNotNestStayShallow) {
    // Void elements, implied closings, a '>' in a quoted value, comments and raw text.
    std::string html = repeated("<p>段<br><img src=a.png><input/>", 3000) +
                       repeated("<ul><li>一<li>二</ul>", 1000) + "<p title='a>b'>值</p>" +
                       "<!-- <div><div> -->" + "<style>div>p{color:red}</style>" +
                       "<script>if (a<b) document.write('<div>')</script>";
    WebPageMarkup page = prepare(html);
    EXPECT_FALSE(page.shownAsText());
    EXPECT_LE(page.depth(), 5);
    EXPECT_NE(page.markup().find("<p title=\"a>b\">值</p>"), std::string::npos);
    EXPECT_NE(page.markup().find("<style>div>p{color:red}</style>"), std::string::npos);
    EXPECT_EQ(page.markup().find("script"), std::string::npos);
    EXPECT_EQ(page.markup().find("<!--"), std::string::npos);
}

TEST(WebPageMarkupTest, APageWithTooManyElementsShowsAsItsText) {
    // html, head and body count too.
    EXPECT_FALSE(prepare(repeated("<p>行</p>", 97), 100).shownAsText());
    EXPECT_EQ(prepare(repeated("<p>行</p>", 98), 100).fallback(), Fallback::TooManyElements);
    // Elements the parser makes itself count as well: each cell gets a row and a body.
    EXPECT_EQ(prepare("<table>" + repeated("<td>格</td></tr>", 50), 100).fallback(),
              Fallback::TooManyElements);
}

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST(WebPageMarkupTest, TheTextOfAPageIsBoundedAndSaysWhatWasLeftOut) {
    // A page far over the element limit keeps its first lines up to the bounds, the last of
    // them ended with "…"; one within the bounds keeps all and says nothing.
    WebPageMarkup::Limits limits;
    limits.maxElements = 100;
    limits.maxTextLines = 50;
    limits.maxTextBytes = 4000;
    struct Case {
        std::string html;
        size_t paragraphs;
        std::string first, last;
    };
    const Case cases[] = {
        // 200,000 rows: cut at the line limit.
        {"<table>" + repeated("<tr><td>行</td></tr>", 200000) + "</table>", 50, "<p>行</p>",
         "<p>行…</p>"},
        // Long lines: cut at the byte limit, inside a line but not inside a character.
        {repeated("<p>" + repeated("长", 300) + "</p>", 200), 5,
         "<p>" + repeated("长", 300) + "</p>", "<p>" + repeated("长", 132) + "…</p>"},
        // A text just within both bounds.
        {repeated("<p>短行</p>", 50) + "<b></b>" + repeated("<i></i>", 100), 50, "<p>短行</p>",
         "<p>短行</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.substr(0, 40));
        WebPageMarkup page = WebPageMarkup::prepare(c.html, limits);
        ASSERT_TRUE(page.shownAsText());
        const std::string& m = page.markup();
        EXPECT_EQ(count(m, "<p>"), c.paragraphs);
        EXPECT_EQ(m.compare(12, c.first.size(), c.first), 0) << m.substr(0, 80);
        EXPECT_EQ(m.substr(m.size() - 14 - c.last.size()), c.last + "</body></html>");
        EXPECT_EQ(count(m, "…"), c.last.find("…") == std::string::npos ? 0u : 1u);
    }
}

TEST(WebPageMarkupTest, StyleRulesWithOutsizedSelectorsAreLeftOut) {
    const std::string many = repeated("a ", 40), allowed = repeated("a ", 32);
    struct Case {
        std::string css, bounded;
    };
    const Case cases[] = {
        {"p{color:red} " + many + "{color:blue} div{margin:0}", "p{color:red} div{margin:0}"},
        {"p{color:red}" + repeated("x", 1100) + "{color:blue}", "p{color:red}"},
        {"@media screen{" + many + "{color:blue}p{margin:0}}", "@media screen{p{margin:0}}"},
        {many + "{@media x{p{}}} td{padding:0}", " td{padding:0}"},
        // Parts count within each selector of a list; strings and their braces are kept.
        {allowed + "{color:red}", allowed + "{color:red}"},
        {repeated(repeated("a>", 20) + "b, ", 3) + "c{x:y}",
         repeated(repeated("a>", 20) + "b, ", 3) + "c{x:y}"},
        {"a[title=\"{ }\"]{x:y}", "a[title=\"{ }\"]{x:y}"},
        {"p/* } { */{x:y}", "p {x:y}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css.substr(0, 60));
        EXPECT_EQ(WebPageMarkup::boundedStyleSheet(c.css), c.bounded);
    }
    // A page's own style elements are bounded as they are written out.
    WebPageMarkup page = prepare("<style>" + many + "{color:blue} p{margin:0}</style><p>段</p>");
    EXPECT_NE(page.markup().find("<style> p{margin:0}</style>"), std::string::npos)
        << page.markup();
}

TEST(WebPageMarkupTest, SpansAreClampedAsBrowsersDo) {
    struct Case {
        const char* value;
        int colspan, rowspan;
    } cases[] = {
        {"1", 1, 1},
        {"3", 3, 3},
        {" +7x", 7, 7},
        {"0", 1, 65534},
        {"-2", 1, 1},
        {"", 1, 1},
        {"abc", 1, 1},
        {"1000", 1000, 1000},
        {"1001", 1000, 1001},
        {"65535", 1000, 65534},
        {"2147483647", 1000, 65534},
        {"99999999999999999999", 1000, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(WebPageMarkup::clampedColspan(c.value), c.colspan);
        EXPECT_EQ(WebPageMarkup::clampedRowspan(c.value), c.rowspan);
    }
    WebPageMarkup page = prepare("<table><tr><td colspan=2147483647 rowspan=2147483647>宽</td>");
    EXPECT_FALSE(page.shownAsText());
    EXPECT_NE(page.markup().find("<td colspan=\"1000\" rowspan=\"65534\">宽</td>"),
              std::string::npos);
}

TEST(WebPageMarkupTest, AnOutsizedTableGridShowsAsText) {
    // Each row's cell is pushed right of the ones spanning down from above.
    std::string stair = "<table>" + repeated("<tr><td colspan=1000 rowspan=1000>", 300);
    EXPECT_EQ(prepare(stair).fallback(), Fallback::TableTooLarge);
    // One wide row makes every row as wide.
    std::string wide = "<table><tr>" + repeated("<td>", 2000) + repeated("<tr><td>", 200);
    EXPECT_EQ(prepare(wide).fallback(), Fallback::TableTooLarge);
    std::string fine = "<table>" + repeated("<tr><td rowspan=2>a<td>b<td colspan=3>c", 500);
    EXPECT_FALSE(prepare(fine).shownAsText());
}

TEST(WebPageMarkupTest, LinkedStyleSheetsAreCollectedInOrder) {
    WebPageMarkup page = prepare(
        "<head><link rel=stylesheet href=a.css><link rel=icon href=i.png>"
        "<link rel='Alternate StyleSheet' href=alt.css></head>"
        "<body><link rel=\"preload stylesheet\" href=\"/b.css?x=1&amp;y=2\"></body>");
    EXPECT_EQ(page.styleSheets(), (std::vector<std::string>{"a.css", "/b.css?x=1&y=2"}));
}

TEST(WebPageMarkupTest, TheMarkupParsesBackToTheSameTree) {
    std::string html =
        "<!DOCTYPE html><title>通知 &amp; 公告</title><p class=\"x&quot;y\">一<b>二<i>三</b>四</i>"
        "<table><tr><td>格</table><svg><circle r=1></svg><my-tag data-a='1'>自定</my-tag>";
    WebPageMarkup page = prepare(html);
    WebPageMarkup again = prepare(page.markup());
    EXPECT_EQ(again.markup(), page.markup());
    EXPECT_EQ(again.depth(), page.depth());
    EXPECT_EQ(again.elements(), page.elements());
    EXPECT_NE(page.markup().find("<title>通知 &amp; 公告</title>"), std::string::npos);
    EXPECT_NE(page.markup().find("<my-tag data-a=\"1\">自定</my-tag>"), std::string::npos);
    // Without a doctype the page is read, and written, in quirks mode: a table stays inside a
    // paragraph.
    WebPageMarkup quirks = prepare("<p>段<table><tr><td>格</table>");
    EXPECT_EQ(prepare(quirks.markup()).markup(), quirks.markup());
    EXPECT_NE(quirks.markup().find("<p>段<table>"), std::string::npos);
}

}  // namespace
