// WebPageMarkup: a page's HTML made fit for layout, before litehtml sees it.
//
// prepare() parses the page with gumbo (the HTML parser litehtml itself uses), so what is
// measured is the tree the page really becomes: `<div/>` opens a div, `</x>` closes nothing, a
// `>` inside a quoted value does not end its tag. The tree is walked without recursion and
// written out again as well-formed markup for litehtml to lay out, with
// - the `colspan` of every cell clamped to 1..1000 and its `rowspan` to 0..65534 (0 spans the
//   rest of the table), as browsers read them;
// - scripts, comments and templates left out (no script ever runs);
// - every attribute and tag name kept only when it is a plain name;
// - the rel of a style sheet's <link> written "stylesheet" (any case, among other words).
// A page deeper than `maxDepth` elements, with more than `maxElements` elements, or with a
// table whose grid (rows by columns, spans counted) exceeds `maxTableCells` is shown as its
// readable text instead, one paragraph a line, bounded (Limits) so that the text costs what a
// page within the limits costs however long the page is. Before gumbo runs, a linear scan of the
// tags refuses pages whose tag count or nesting is far beyond the limits, since the parser's own
// work grows with depth times tags. The addresses of the page's linked style sheets
// (`<link rel="stylesheet" href>`) are collected in page order. Pure function; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class WebPageMarkup {
public:
    struct Limits {
        int maxDepth = 400;
        size_t maxElements = 20000;
        size_t maxTableCells = 250000;
        // What a page shown as its text shows at most: the text from its start, cut at a line
        // or character and ended with "…" when more was left out.
        size_t maxTextBytes = 100000;
        size_t maxTextLines = 2000;
    };

    // Why the page is shown as its text.
    // (LayoutTooCostly: found by the layout, whose work the page's style multiplies.)
    enum class Fallback { None, TooDeep, TooManyElements, TableTooLarge, LayoutTooCostly };

    static WebPageMarkup prepare(const std::string& html, const Limits& limits);

    // The markup litehtml parses.
    const std::string& markup() const { return markup_; }
    Fallback fallback() const { return fallback_; }
    bool shownAsText() const { return fallback_ != Fallback::None; }
    // The parsed tree's depth and element count (0 when the scan refused the page unparsed).
    int depth() const { return depth_; }
    size_t elements() const { return elements_; }
    // The href of each <link rel="stylesheet">, in page order (none when shown as text).
    const std::vector<std::string>& styleSheets() const { return styleSheets_; }

    // Where a tag whose name ends at `afterName` ends: just past its '>' (one inside a quoted
    // value does not count), or the text's end.
    static size_t endOfTag(const std::string& html, size_t afterName);

    // A style sheet with every rule whose selector is longer than kMaxSelectorBytes, or has more
    // than kMaxSelectorParts compound parts in one of its selectors, left out with its block
    // (litehtml's selector parsing grows with the square of the parts and recurses once for
    // each), and comments left out. Linear in the sheet's length.
    static constexpr size_t kMaxSelectorBytes = 1024;
    static constexpr size_t kMaxSelectorParts = 32;
    static std::string boundedStyleSheet(std::string_view css);

    // The value a `colspan` or `rowspan` attribute lays out with.
    static int clampedColspan(const std::string& value);
    static int clampedRowspan(const std::string& value);

    // The page shown as its text, within the limits' bounds on text.
    static WebPageMarkup asText(const std::string& html, Fallback why, const Limits& limits);

private:
    std::string markup_;
    Fallback fallback_ = Fallback::None;
    int depth_ = 0;
    size_t elements_ = 0;
    std::vector<std::string> styleSheets_;
};

}  // namespace kit
