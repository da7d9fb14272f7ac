/*
 * Loads a page over HTTP or from given text and hands it to the page view inside the scroll view.
 * Both ways of loading first cancel the load before them, then do their work in callbacks that
 * compare a captured generation number with the current one, so a superseded load falls silent. A
 * page that arrives goes through show(), which fills the kept title and text, lays the page out
 * and tells the delegate last. The helpers at the top and the static titleOf() and textOf() scan
 * the markup directly, apart from the page view's layout.
 */
#include "kit/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/Text.h"
#include "kit/net/Url.h"
#include "kit/ui/Application.h"
#include "kit/ui/WebPageMarkup.h"

namespace kit {

namespace {

// Appends one code point as UTF-8, in one to four bytes by its size. U+4E2D, for example, takes
// the three-byte branch and becomes E4 B8 AD.
void appendUtf8(std::string& out, unsigned long cp) {
    // Zero, surrogates and values past the last code point have no place in the text; they become
    // the replacement character U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the character references of a stretch of text; an unknown or malformed reference
// stays as it stands.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        // A reference is short: its ';' is looked for only that far, so text full of '&' costs
        // what it holds.
        size_t semi = s.substr(0, std::min(s.size(), i + 11)).find(';', i);
        // The window lets the ';' lie at most ten bytes after the '&', so a name has up to nine
        // characters, enough for '#' and eight digits.
        if (semi == std::string_view::npos) {
            out += s[i++];
            continue;
        }
        std::string name(s.substr(i + 1, semi - i - 1));
        bool known = true;
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name == "nbsp")
            out += ' ';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits = name.substr(hex ? 2 : 1);
            // all_of() is true for an empty range, so a reference without digits, as in "&#x;",
            // needs the separate check.
            bool ok = !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
                return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                           : std::isdigit(static_cast<unsigned char>(c)) != 0;
            });
            // Eight digits, hexadecimal or decimal, fit in 32 bits, so stoul() cannot throw for
            // its range; the digit check above rules out its other exception.
            if (ok && digits.size() <= 8)
                appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
            else
                known = false;
        } else {
            known = false;
        }
        if (known) {
            i = semi + 1;
        } else {
            // Only the '&' is copied and the scan goes on right after it, so a real reference
            // inside the rejected stretch is still found: "&foo&lt;" gives "&foo<".
            out += s[i++];
        }
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Blanks collapsed to one space inside each line, lines trimmed, empty lines dropped.
std::string tidyLines(const std::string& raw) {
    std::string out, line;
    // Ends a line: the blank kept at its end is dropped, and the '\n' goes in front of each line
    // but the first, so the result never ends in one. "  a \t b \n\n c" gives "a b\nc".
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty()) {
            if (!out.empty())
                out += '\n';
            out += line;
        }
        line.clear();
    };
    for (char c : raw) {
        if (c == '\n') {
            flush();
        } else if (isBlank(c)) {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    flush();
    return out;
}

// The tag name at `s[i]` (just after '<' or "</"), lower case.
std::string tagName(const std::string& s, size_t i) {
    // The name ends at the first byte that is not a letter, digit or '-', so it may be empty, as
    // for "<!doctype".
    size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-'))
        ++j;
    return lower(s.substr(i, j - i));
}

const std::set<std::string>& blockTags() {
    static const std::set<std::string> tags = {
        "address",  "article",    "aside",  "blockquote", "br",   "dd",   "div", "dl", "dt",
        "fieldset", "figcaption", "figure", "footer",     "form", "h1",   "h2",  "h3", "h4",
        "h5",       "h6",         "header", "hr",         "li",   "main", "nav", "ol", "p",
        "pre",      "section",    "table",  "td",         "th",   "tr",   "ul"};
    return tags;
}

// Most bytes of a page: the setting "webPageMaxBytes" (2 MB), within the answer limit.
size_t maxPageBytes() {
    const Settings& settings = Settings::shared();
    // The cap keeps a huge setting within what size_t can hold; converting a larger double would
    // be undefined.
    double pageLimit = std::min(settings.number("webPageMaxBytes"), 1e15);
    return std::min(static_cast<size_t>(pageLimit), settings.httpMaxAnswerBytes());
}

}  // namespace

// The text is coarser than the code: both time-outs share one message, as do TooLarge and Other. A
// delegate that must tell them apart reads `code`.
WebError WebError::from(HttpError code) {
    WebError e;
    e.code = code;
    switch (code) {
        case HttpError::CannotConnect:
            e.localizedDescription = "未能连接到服务器。";
            break;
        case HttpError::TimedOut:
        case HttpError::DeadlinePassed:
            e.localizedDescription = "请求超时。";
            break;
        case HttpError::ConnectionLost:
            e.localizedDescription = "网络连接已中断。";
            break;
        case HttpError::BadUrl:
            e.localizedDescription = "不支持的URL";
            break;
        case HttpError::TooLarge:
        case HttpError::Other:
            e.localizedDescription = "发生了未知错误。";
            break;
    }
    return e;
}

WebView::WebView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
    scrollView_ = std::make_shared<ScrollView>(Rect{0, 0, frame.width(), frame.height()});
    scrollView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(scrollView_);
    pageView_ = std::make_shared<WebPageView>();
    scrollView_->addSubview(pageView_);
}

WebView::~WebView() {
    cancelRunning();
}

// Runs before a new load sets its own state, because it clears loading_ and changes the generation
// the new callbacks must capture. The page shown so far, with its title and text, is left alone.
void WebView::cancelRunning() {
    if (running_)
        HttpClient::shared().cancel(running_);
    running_ = 0;
    ++generation_;  // queued start/finish tasks of the old load find themselves outdated
    loading_ = false;
}

void WebView::loadRequest(const std::string& url) {
    cancelRunning();
    url_ = url;
    loading_ = true;
    uint64_t generation = generation_;
    std::weak_ptr<View> weak = weak_from_this();
    // Gives the view only while it lives and this load is still the current one. If loading
    // captured generation 5 and a later load raised it to 6, the older callbacks get null. The
    // view must be owned by a shared_ptr, or the weak pointer is empty and no callback does
    // anything.
    auto current = [weak, generation]() -> std::shared_ptr<WebView> {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        return self && self->generation_ == generation ? self : nullptr;
    };
    // Posted, not called, so the delegate never hears of the start inside loadRequest() itself.
    RunLoop::main().post([current] {
        if (auto self = current())
            if (auto d = self->delegate())
                d->webViewDidStartLoad(*self);
    });
    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = escapeUrl(url);
    request.inactivityTimeout = kTimeout;
    request.maxAnswerBytes = maxPageBytes();
    running_ = HttpClient::shared().start(
        std::move(request),
        [current](const HttpResponse& response) {
            if (auto self = current()) {
                // The exchange is over, so its id is dropped first: a delegate that starts another
                // load from show() then has nothing to cancel.
                self->running_ = 0;
                self->show(response.body, response.status);
            }
        },
        [current](HttpError error) {
            auto self = current();
            if (!self)
                return;
            self->running_ = 0;
            // Cleared before the delegate is told, so a retry started there keeps the loading_ it
            // sets.
            self->loading_ = false;
            if (auto d = self->delegate())
                d->didFailLoadWithError(*self, WebError::from(error));
        });
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    cancelRunning();
    url_ = baseUrl;
    loading_ = true;
    uint64_t generation = generation_;
    std::weak_ptr<View> weak = weak_from_this();
    // `html` is captured by value because the task runs after the caller's string may be gone.
    RunLoop::main().post([weak, generation, html] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->generation_ != generation)
            return;
        if (auto d = self->delegate())
            d->webViewDidStartLoad(*self);
        // The delegate may have stopped this load or started another in webViewDidStartLoad, so
        // the generation is checked a second time.
        if (self->generation_ != generation)
            return;
        if (html.size() > maxPageBytes()) {
            self->loading_ = false;
            if (auto d = self->delegate())
                d->didFailLoadWithError(*self, WebError::from(HttpError::TooLarge));
            return;
        }
        // Status 0 marks a page that came without an HTTP exchange.
        self->show(html, 0);
    });
}

void WebView::setScalesPageToFit(bool on) {
    if (on == scalesPageToFit_)
        return;
    scalesPageToFit_ = on;
    layoutPage();
}

void WebView::boundsSizeChanged(Size oldSize) {
    View::boundsSizeChanged(oldSize);
    layoutPage();
}

// The page view's frame is read after its layout, as that is what settles the size to scroll over.
void WebView::layoutPage() {
    Size size = bounds().size;
    pageView_->layoutPage(size.width, size.height, scalesPageToFit_);
    scrollView_->setContentSize(pageView_->frame().size);
}

// `url` is parsed as it stands, not resolved against url_. When the page shown has no http or
// https address of its own, every http link goes to the browser.
void WebView::followLink(const std::string& url) {
    auto target = Url::parse(url);
    if (!target || !target->isHttp())
        return;
    auto shown = Url::parse(url_);
    if (shown && shown->isHttp() && shown->sameHostAs(*target))
        loadRequest(url);
    else
        Application::shared().openURL(url);
}

void WebView::show(const std::string& html, long status) {
    html_ = html;
    status_ = status;
    title_ = titleOf(html);
    text_ = textOf(html);
    loading_ = false;
    // The page reaches back to this view weakly: a tap on a link, a picture that arrived.
    std::weak_ptr<View> weak = weak_from_this();
    // A strong pointer here would close a circle, since this view owns pageView_ and pageView_
    // keeps the handlers.
    auto self = [weak] { return std::static_pointer_cast<WebView>(weak.lock()); };
    pageView_->setLinkHandler([self](const std::string& url) {
        if (auto web = self())
            web->followLink(url);
    });
    // Keeps the scroll range in step when the page's layout changes without a call to layoutPage()
    // here.
    pageView_->setLayoutObserver([self] {
        if (auto web = self())
            web->scrollView_->setContentSize(web->pageView_->frame().size);
    });
    pageView_->setPage(html, url_);
    layoutPage();
    // Without this a new page would open at the place the earlier one was scrolled to.
    scrollView_->setContentOffset(scrollView_->minContentOffset());
    setNeedsDisplay();
    // Last, with all state in place, because the delegate may start the next load from here.
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void WebView::stopLoading() {
    cancelRunning();
}

// Fetches url_ over HTTP even when the page was given as text with a base address; without an
// address it does nothing.
void WebView::reload() {
    if (!url_.empty())
        loadRequest(url_);
}

// Offsets found in the lower-case copy are used on `html`, so lower() must keep the number of
// bytes. A title that is never closed runs to the end of the page.
std::string WebView::titleOf(const std::string& html) {
    std::string low = lower(html);
    size_t open = low.find("<title");
    if (open == std::string::npos)
        return "";
    size_t start = low.find('>', open);
    if (start == std::string::npos)
        return "";
    size_t end = low.find("</title", start);
    if (end == std::string::npos)
        end = html.size();
    std::string raw = decodeEntities(html.substr(start + 1, end - start - 1));
    // tidyLines() would keep a line break, and a title is one line: "A &amp;\n B" becomes "A & B".
    std::replace(raw.begin(), raw.end(), '\n', ' ');
    return tidyLines(raw);
}

// Walks the markup once, gathering raw text that tidyLines() cleans at the end. With a limit of
// 100 bytes it reads until about 400 raw bytes are there; a limit too large to multiply by four
// without overflow is used as it is.
std::string WebView::textOf(const std::string& html, size_t maxBytes, bool* cut) {
    const std::string low = lower(html);
    std::string raw;
    // Blanks collapse when the lines are tidied: read on until the raw text could hold enough.
    const size_t rawEnough = maxBytes > std::string::npos / 4 ? maxBytes : 4 * maxBytes;
    size_t i = 0;
    std::string pending;  // text since the last tag, decoded when the next tag comes
    // References are decoded after the tags are split off, so "&lt;b&gt;" ends up as the text
    // "<b>" and is not taken for a tag.
    auto flushText = [&] {
        raw += decodeEntities(pending);
        pending.clear();
    };
    while (i < html.size() && raw.size() + pending.size() < rawEnough) {
        if (html[i] != '<') {
            char c = html[i++];
            // A line break in the source is only a blank; lines of the text come from block tags.
            pending += (c == '\n' || c == '\r') ? ' ' : c;
            continue;
        }
        flushText();
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        bool closing = i + 1 < html.size() && html[i + 1] == '/';
        std::string name = tagName(html, i + (closing ? 2 : 1));
        if (html.find('>', i) == std::string::npos)
            break;
        // A '>' inside a quoted value does not end the tag.
        i = WebPageMarkup::endOfTag(html, i + (closing ? 2 : 1) + name.size());
        // Jumping to the closing tag keeps a '<' inside a script from being read as markup.
        // Without a closing tag the rest of the page is skipped.
        if (!closing &&
            (name == "script" || name == "style" || name == "head" || name == "title")) {
            // Their content is not part of the page's text.
            size_t end = low.find("</" + name, i);
            if (end == std::string::npos) {
                i = html.size();
            } else {
                size_t after = html.find('>', end);
                i = after == std::string::npos ? html.size() : after + 1;
            }
            continue;
        }
        // Opening and closing tags both break the line; tidyLines() drops the empty lines, so
        // "<p>a</p><p>b</p>" gives "a\nb".
        if (blockTags().count(name))
            raw += '\n';
    }
    // Worked out before the flush, because decoding changes the sizes on which the loop stopped.
    bool left = raw.size() + pending.size() >= rawEnough && i < html.size();
    flushText();
    std::string text = tidyLines(raw);
    left = left || text.size() > maxBytes;
    if (text.size() > maxBytes) {
        size_t end = maxBytes;
        // Steps back over UTF-8 continuation bytes: with a limit of 4 and two characters of three
        // bytes each, `end` moves to 3 and the first character stays whole.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;  // not inside a character
        text.resize(end);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
            text.pop_back();
    }
    if (cut)
        *cut = left;
    return text;
}

std::string WebView::describeSelf() const {
    std::string d = View::describeSelf();
    if (!url_.empty())
        d += " url=" + url_;
    if (!title_.empty())
        d += " title=\"" + title_ + "\"";
    if (loading_)
        d += " (loading)";
    return d;
}

}  // namespace kit
