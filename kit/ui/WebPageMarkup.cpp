#include "kit/ui/WebPageMarkup.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "kit/base/Text.h"
#include "kit/ui/WebView.h"

namespace kit {

namespace {

constexpr int kMaxColspan = 1000;
constexpr int kMaxRowspan = 65534;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isVoid(std::string_view name) {
    return oneOf(name,
                 {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                  "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content the parser takes as raw text up to their own end tag.
bool isRawText(std::string_view name) {
    return oneOf(name, {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript",
                        "textarea", "title"});
}

// Elements whose text is written as it came: the parser reads it back the same way.
bool keptRaw(std::string_view name) {
    return oneOf(name, {"style", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

bool isFormatting(std::string_view name) {
    return oneOf(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike",
                        "strong", "tt", "u"});
}

// Elements an end tag of another name does not close through.
bool isScopeBoundary(std::string_view name) {
    return oneOf(
        name, {"html", "table", "td", "th", "caption", "template", "object", "applet", "marquee"});
}

// A name as markup may carry it: letters first, then letters, digits and "-_:.".
bool isPlainName(std::string_view name) {
    if (name.empty() || !isLetter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' ||
               c == '.';
    });
}

// The end of a tag's attributes (just past its '>'), read as the HTML tokenizer reads them:
// a '>' inside a quoted value does not end the tag.
size_t skipAttributes(const std::string& s, size_t j) {
    const size_t n = s.size();
    while (j < n) {
        while (j < n && (isBlank(s[j]) || s[j] == '/'))
            ++j;
        if (j >= n)
            return n;
        if (s[j] == '>')
            return j + 1;
        size_t k = j + 1;  // a name may start with '='
        while (k < n && !isBlank(s[k]) && s[k] != '/' && s[k] != '>' && s[k] != '=')
            ++k;
        j = k;
        while (j < n && isBlank(s[j]))
            ++j;
        if (j >= n || s[j] != '=')
            continue;
        ++j;
        while (j < n && isBlank(s[j]))
            ++j;
        if (j < n && (s[j] == '"' || s[j] == '\'')) {
            size_t end = s.find(s[j], j + 1);
            if (end == std::string::npos)
                return n;
            j = end + 1;
        } else {
            while (j < n && !isBlank(s[j]) && s[j] != '>')
                ++j;
        }
    }
    return n;
}

// Where the raw text of `name` that starts at `from` ends: at its end tag, or the page's end.
size_t endOfRawText(const std::string& s, size_t from, const std::string& name) {
    for (size_t at = s.find("</", from); at != std::string::npos; at = s.find("</", at + 2)) {
        size_t p = at + 2;
        if (p + name.size() > s.size())
            break;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = lowerAscii(s[p + k]) == name[k];
        size_t after = p + name.size();
        if (same && (after == s.size() || isBlank(s[after]) || s[after] == '/' || s[after] == '>'))
            return at;
    }
    return s.size();
}

// A linear scan of the tags that bounds what the parser will build, so that pages far beyond
// the limits never reach it (its work grows with the depth times the tags). The nesting it
// counts errs high: an end tag closes only an element of its name within its scope, only the
// usual implied closings are made (a <p>, <li>, cell or row closing its like), a table counts
// the body and row the parser adds, and formatting elements closed by another end tag stay
// counted, since the parser opens them again (at most three alike).
class TagScan {
public:
    TagScan(size_t maxTags, int maxDepth) : maxTags_(maxTags), maxDepth_(maxDepth) {}

    // Why the page is refused unparsed, or None.
    WebPageMarkup::Fallback run(const std::string& s) {
        const size_t n = s.size();
        size_t i = 0;
        while (i < n) {
            size_t lt = s.find('<', i);
            if (lt == std::string::npos || lt + 1 >= n)
                break;
            i = lt + 1;
            char c = s[i];
            if (s.compare(lt, 4, "<!--") == 0) {
                size_t end = s.find("-->", lt + 4);
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            bool closing = c == '/';
            size_t p = closing ? i + 1 : i;
            if (c == '!' || c == '?' || (closing && (p >= n || !isLetter(s[p])))) {
                size_t end = s.find('>', i);  // a bogus comment
                i = end == std::string::npos ? n : end + 1;
                continue;
            }
            if (!isLetter(c) && !closing)
                continue;  // a '<' of the text
            size_t q = p;
            while (q < n && !isBlank(s[q]) && s[q] != '/' && s[q] != '>')
                ++q;
            std::string name = lower(std::string_view(s).substr(p, q - p));
            size_t end = skipAttributes(s, q);
            if (closing) {
                close(name);
            } else {
                if (++tags_ > maxTags_)
                    return WebPageMarkup::Fallback::TooManyElements;
                open(name, lower(std::string_view(s).substr(lt, end - lt)));
                if (depth() > maxDepth_)
                    return WebPageMarkup::Fallback::TooDeep;
                if (name == "plaintext")
                    break;
                if (isRawText(name))
                    end = endOfRawText(s, end, name);
            }
            i = end;
        }
        return WebPageMarkup::Fallback::None;
    }

private:
    struct Open {
        std::string name;
        std::string key;  // the whole tag, for telling formatting elements alike
    };

    int depth() const {
        return static_cast<int>(open_.size() + 2 * tables_ + reopened_.size()) + 3;
    }

    // The index of the open element `name` an end tag or implied closing reaches, or -1.
    long reach(std::initializer_list<std::string_view> names) const {
        for (long k = static_cast<long>(open_.size()) - 1; k >= 0; --k) {
            const std::string& at = open_[k].name;
            if (oneOf(at, names))
                return k;
            if (isScopeBoundary(at) || at == "button" || at == "ul" || at == "ol")
                return -1;
        }
        return -1;
    }

    void popTo(long k, bool byOwnEndTag) {
        while (static_cast<long>(open_.size()) > k) {
            Open top = std::move(open_.back());
            open_.pop_back();
            if (top.name == "table")
                --tables_;
            bool own = byOwnEndTag && static_cast<long>(open_.size()) == k;
            if (!own && isFormatting(top.name))
                reopen(std::move(top));
        }
    }

    void reopen(Open element) {
        auto alike = std::count_if(reopened_.begin(), reopened_.end(),
                                   [&](const Open& o) { return o.key == element.key; });
        if (alike < 3)
            reopened_.push_back(std::move(element));
    }

    void open(const std::string& name, std::string key) {
        if (isVoid(name))
            return;
        long k = -1;
        if (name == "p")
            k = reach({"p"});
        else if (name == "li")
            k = reach({"li"});
        else if (name == "dt" || name == "dd")
            k = reach({"dt", "dd"});
        else if (name == "option")
            k = reach({"option"});
        else if (name == "tr")
            k = reach({"tr"});
        else if (name == "td" || name == "th")
            k = reach({"td", "th"});
        else if (name == "thead" || name == "tbody" || name == "tfoot")
            k = reach({"thead", "tbody", "tfoot"});
        if (k >= 0)
            popTo(k, false);
        if (name == "table")
            ++tables_;
        open_.push_back({name, std::move(key)});
    }

    void close(const std::string& name) {
        long k = -1;
        for (long j = static_cast<long>(open_.size()) - 1; j >= 0; --j) {
            if (open_[j].name == name) {
                k = j;
                break;
            }
            if (isScopeBoundary(open_[j].name))
                break;
        }
        if (k >= 0) {
            popTo(k, true);
        } else if (isFormatting(name)) {
            // It closes the latest formatting element of its name that waits to be opened again.
            for (auto it = reopened_.rbegin(); it != reopened_.rend(); ++it) {
                if (it->name == name) {
                    reopened_.erase(std::next(it).base());
                    break;
                }
            }
        }
    }

    size_t maxTags_;
    int maxDepth_;
    size_t tags_ = 0;
    std::vector<Open> open_;
    std::vector<Open> reopened_;
    size_t tables_ = 0;
};

// The grid litehtml builds for one table: a row per <tr>, a cell takes the first column no
// cell above still spans into, and every row is as wide as the widest.
struct TableGrid {
    size_t rows = 0, columns = 0;
    size_t next = 0;                  // the next free column of the current row
    std::vector<size_t> coveredUpTo;  // per column: the first row no span from above reaches

    void startRow() {
        ++rows;
        next = 0;
    }
    void addCell(int colspan, int rowspan) {
        if (rows == 0)
            startRow();
        size_t row = rows - 1;
        while (next < coveredUpTo.size() && coveredUpTo[next] > row)
            ++next;
        size_t end = next + static_cast<size_t>(colspan);
        if (coveredUpTo.size() < end)
            coveredUpTo.resize(end, 0);
        for (size_t c = next; c < end; ++c)
            coveredUpTo[c] = row + static_cast<size_t>(std::max(rowspan, 1));
        next = end;
        columns = std::max(columns, end);
    }
    size_t cells() const { return rows * columns; }
};

// The number an attribute holds, read as browsers read a non-negative integer: blanks, an
// optional '+', digits up to the first other character; -1 when there are none.
long nonNegative(const std::string& value, long cap) {
    size_t i = 0;
    while (i < value.size() && isBlank(value[i]))
        ++i;
    if (i < value.size() && value[i] == '+')
        ++i;
    if (i >= value.size() || value[i] < '0' || value[i] > '9')
        return -1;
    long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min(cap + 1, n * 10 + (value[i] - '0'));
    return n;
}

std::string tagNameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name = lower(std::string_view(piece.data ? piece.data : "", piece.length));
    return isPlainName(name) ? name : "span";
}

bool hasToken(const std::string& list, std::string_view token) {
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && isBlank(list[i]))
            ++i;
        size_t j = i;
        while (j < list.size() && !isBlank(list[j]))
            ++j;
        if (j > i && lower(std::string_view(list).substr(i, j - i)) == token)
            return true;
        i = j;
    }
    return false;
}

const char* attributeOf(const GumboElement& element, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&element.attributes, name);
    return a ? a->value : nullptr;
}

// A <link> whose sheet applies: its rel names "stylesheet" and not "alternate".
bool isStyleSheetLink(const GumboElement& link) {
    const char* rel = attributeOf(link, "rel");
    return rel && hasToken(rel, "stylesheet") && !hasToken(rel, "alternate");
}

struct GumboDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

// Writes the parsed tree out as markup, measuring it on the way.
class TreeWriter {
public:
    explicit TreeWriter(const WebPageMarkup::Limits& limits) : limits_(limits) {}

    WebPageMarkup::Fallback write(const GumboNode* document) {
        // The page parses back in the mode it was read in (a table may not close a paragraph in
        // quirks mode, for one).
        if (document->v.document.doc_type_quirks_mode != GUMBO_DOCTYPE_QUIRKS)
            out += "<!DOCTYPE html>";
        struct Frame {
            const GumboNode* node;
            unsigned next = 0;
        };
        std::vector<Frame> stack{{document}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const GumboVector& children = frame.node->type == GUMBO_NODE_DOCUMENT
                                              ? frame.node->v.document.children
                                              : frame.node->v.element.children;
            if (frame.next >= children.length) {
                if (frame.node->type == GUMBO_NODE_ELEMENT)
                    closeElement(frame.node->v.element);
                stack.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
            switch (child->type) {
                case GUMBO_NODE_ELEMENT:
                    if (!openElement(child->v.element))
                        break;
                    if (++elements > limits_.maxElements)
                        return WebPageMarkup::Fallback::TooManyElements;
                    if (static_cast<int>(stack.size()) > limits_.maxDepth)
                        return WebPageMarkup::Fallback::TooDeep;
                    depth = std::max(depth, static_cast<int>(stack.size()));
                    if (!grids_.empty() && grids_.back().cells() > limits_.maxTableCells)
                        return WebPageMarkup::Fallback::TableTooLarge;
                    if (!isVoid(names_.back()))
                        stack.push_back({child});
                    else
                        closeElement(child->v.element);
                    break;
                case GUMBO_NODE_TEXT:
                case GUMBO_NODE_CDATA:
                case GUMBO_NODE_WHITESPACE: {
                    std::string_view text = child->v.text.text ? child->v.text.text : "";
                    if (!names_.empty() && names_.back() == "style")
                        out += WebPageMarkup::boundedStyleSheet(text);
                    else if (!names_.empty() && keptRaw(names_.back()))
                        out += text;
                    else
                        appendHtmlEscaped(out, text, HtmlEscape::Text);
                    break;
                }
                default:  // comments and templates
                    break;
            }
        }
        return WebPageMarkup::Fallback::None;
    }

    std::string out;
    int depth = 0;
    size_t elements = 0;
    std::vector<std::string> styleSheets;

private:
    // Writes the start tag; false for an element left out with all it holds (a script).
    bool openElement(const GumboElement& element) {
        if (element.tag == GUMBO_TAG_SCRIPT)
            return false;
        std::string name = tagNameOf(element);
        names_.push_back(name);
        out += '<';
        out += name;
        bool cell = element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            std::string attribute = lower(a->name ? a->name : "");
            if (!isPlainName(attribute))
                continue;
            std::string value = a->value ? a->value : "";
            if (element.tag == GUMBO_TAG_LINK && attribute == "rel" && isStyleSheetLink(element))
                value = "stylesheet";  // the one spelling the layout takes
            else if (cell && attribute == "colspan")
                value = std::to_string(WebPageMarkup::clampedColspan(value));
            else if (cell && attribute == "rowspan")
                value = std::to_string(WebPageMarkup::clampedRowspan(value));
            out += ' ';
            out += attribute;
            out += "=\"";
            appendHtmlEscaped(out, value, HtmlEscape::Attribute);
            out += '"';
        }
        out += '>';
        if (element.tag == GUMBO_TAG_TABLE) {
            grids_.emplace_back();
        } else if (element.tag == GUMBO_TAG_TR && !grids_.empty()) {
            grids_.back().startRow();
        } else if (cell && !grids_.empty()) {
            const char* colspan = attributeOf(element, "colspan");
            const char* rowspan = attributeOf(element, "rowspan");
            grids_.back().addCell(colspan ? WebPageMarkup::clampedColspan(colspan) : 1,
                                  rowspan ? WebPageMarkup::clampedRowspan(rowspan) : 1);
        } else if (element.tag == GUMBO_TAG_LINK && isStyleSheetLink(element)) {
            if (const char* href = attributeOf(element, "href"))
                styleSheets.emplace_back(href);
        }
        return true;
    }

    void closeElement(const GumboElement& element) {
        if (element.tag == GUMBO_TAG_TABLE && !grids_.empty())
            grids_.pop_back();
        if (!isVoid(names_.back())) {
            out += "</";
            out += names_.back();
            out += '>';
        }
        names_.pop_back();
    }

    const WebPageMarkup::Limits& limits_;
    std::vector<std::string> names_;  // of the open elements
    std::vector<TableGrid> grids_;    // of the open tables
};

std::string escapeText(const std::string& text) {
    std::string out;
    appendHtmlEscaped(out, text, HtmlEscape::Text);
    return out;
}

}  // namespace

namespace {

// Whether a rule's selector (the text before its '{') is beyond the bounds: too long, or one of
// its comma-separated selectors has too many parts (runs between blanks and combinators).
bool selectorTooComplex(std::string_view prelude) {
    if (prelude.size() > WebPageMarkup::kMaxSelectorBytes)
        return true;
    size_t parts = 0;
    bool inPart = false;
    for (char c : prelude) {
        if (c == ',') {
            parts = 0;
            inPart = false;
        } else if (isBlank(c) || c == '>' || c == '+' || c == '~') {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            if (++parts > WebPageMarkup::kMaxSelectorParts)
                return true;
        }
    }
    return false;
}

// Where the quoted string that starts at `css[i]` ends (just past its closing quote, or at the
// line's or the sheet's end, as CSS ends a bad string).
size_t endOfString(std::string_view css, size_t i) {
    const char quote = css[i];
    for (size_t j = i + 1; j < css.size(); ++j) {
        if (css[j] == '\\')
            ++j;
        else if (css[j] == quote)
            return j + 1;
        else if (css[j] == '\n')
            return j;
    }
    return css.size();
}

}  // namespace

std::string WebPageMarkup::boundedStyleSheet(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    size_t prelude = 0;  // where the text before the next '{' starts, in `out`
    size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? css.size() : end + 2;
            out += ' ';
        } else if (c == '"' || c == '\'') {
            size_t end = endOfString(css, i);
            out.append(css.substr(i, end - i));
            i = end;
        } else if (c == '{' && selectorTooComplex(std::string_view(out).substr(prelude))) {
            // The rule goes with its block, nested blocks included.
            out.resize(prelude);
            int depth = 0;
            for (; i < css.size(); ++i) {
                if (css[i] == '"' || css[i] == '\'') {
                    i = endOfString(css, i) - 1;
                } else if (css[i] == '{') {
                    ++depth;
                } else if (css[i] == '}' && --depth == 0) {
                    ++i;
                    break;
                }
            }
        } else {
            out += c;
            ++i;
            if (c == '{' || c == '}' || c == ';')
                prelude = out.size();
        }
    }
    return out;
}

size_t WebPageMarkup::endOfTag(const std::string& html, size_t afterName) {
    return skipAttributes(html, afterName);
}

int WebPageMarkup::clampedColspan(const std::string& value) {
    long n = nonNegative(value, kMaxColspan);
    return n <= 0 ? 1 : static_cast<int>(std::min<long>(n, kMaxColspan));
}

int WebPageMarkup::clampedRowspan(const std::string& value) {
    long n = nonNegative(value, kMaxRowspan);
    if (n < 0)
        return 1;
    return n == 0 ? kMaxRowspan : static_cast<int>(std::min<long>(n, kMaxRowspan));
}

WebPageMarkup WebPageMarkup::asText(const std::string& html, Fallback why, const Limits& limits) {
    WebPageMarkup page;
    page.fallback_ = why;
    std::string& markup = page.markup_;
    markup = "<html><body>";
    bool cut = false;
    std::string text = WebView::textOf(html, limits.maxTextBytes, &cut);
    size_t start = 0;
    for (size_t lines = 1; start <= text.size() && lines <= limits.maxTextLines; ++lines) {
        size_t end = std::min(text.find('\n', start), text.size());
        bool last = end == text.size() || lines == limits.maxTextLines;
        cut = cut || (last && end < text.size());
        markup += "<p>" + escapeText(text.substr(start, end - start));
        if (last && cut)
            markup += "…";
        markup += "</p>";
        start = end + 1;
    }
    markup += "</body></html>";
    return page;
}

WebPageMarkup WebPageMarkup::prepare(const std::string& html, const Limits& limits) {
    // Pages far beyond the limits are refused before the parser runs: twice the depth allowed,
    // as the scan errs high.
    TagScan scan(limits.maxElements, 2 * limits.maxDepth);
    if (Fallback why = scan.run(html); why != Fallback::None)
        return asText(html, why, limits);

    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // the parser keeps a copy of its open elements for each error
    std::unique_ptr<GumboOutput, GumboDeleter> output(
        gumbo_parse_with_options(&options, html.data(), html.size()));
    if (!output)
        return asText(html, Fallback::TooManyElements, limits);
    TreeWriter writer(limits);
    Fallback why = writer.write(output->document);
    if (why != Fallback::None) {
        WebPageMarkup page = asText(html, why, limits);
        page.depth_ = writer.depth;
        page.elements_ = writer.elements;
        return page;
    }
    WebPageMarkup page;
    page.markup_ = std::move(writer.out);
    page.depth_ = writer.depth;
    page.elements_ = writer.elements;
    page.styleSheets_ = std::move(writer.styleSheets);
    return page;
}

}  // namespace kit
