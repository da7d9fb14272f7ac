/*
 * Keeps a page's style sheets in a map by resolved address, where an entry means the sheet was
 * asked for and its state tells how the fetch went. Both textFor() methods decide through
 * levelToFetch(): the live one starts a fetch, the one in Known only notes the ask, which
 * fetchAsked() later replays on the live object. A fetch that ends goes through finished(), which
 * stores the outcome and calls `arrived_` once nothing is loading and some sheet brought text.
 */
#include "kit/ui/WebStyleSheets.h"

#include "kit/net/Url.h"
#include "kit/ui/WebPageMarkup.h"

namespace kit {

namespace {

// An @import's address as written, without the blanks and quotes around it.
std::string unquoted(std::string href) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    while (!href.empty() && blank(href.back()))
        href.pop_back();
    size_t start = 0;
    while (start < href.size() && blank(href[start]))
        ++start;
    href.erase(0, start);
    // Quotes come off only as a matching pair; the size check keeps a single quote character from
    // counting as both ends.
    if (href.size() >= 2 && (href[0] == '"' || href[0] == '\'') && href.back() == href[0])
        href = href.substr(1, href.size() - 2);
    return href;
}

}  // namespace

WebStyleSheets::WebStyleSheets(std::string pageUrl, std::function<void()> arrived)
    : pageUrl_(std::move(pageUrl)), arrived_(std::move(arrived)) {}

WebStyleSheets::~WebStyleSheets() {
    *alive_ = false;
    for (auto& [address, sheet] : sheets_)
        if (sheet.state == Sheet::State::Loading)
            HttpClient::shared().cancel(sheet.request);
}

size_t WebStyleSheets::pending() const {
    size_t n = 0;
    for (const auto& [address, sheet] : sheets_)
        n += sheet.state == Sheet::State::Loading;
    return n;
}

namespace {

// Where the sheet `href` met in the sheet at `from` lies (`address`), and at what level it would
// be fetched: 0 when it is known already or is not to be fetched (another origin, imported too
// deep, too many sheets).
template <class Sheets>
int levelToFetch(const std::string& pageUrl, const Sheets& sheets, size_t maxSheets,
                 const std::string& href, const std::string& from, std::string& address) {
    auto parent = sheets.find(from);
    // An address not in the map stands for the page, so its sheets get level 1. Their imports get
    // 2, and an import met in one of those gets 3, which is refused below.
    int level = parent == sheets.end() ? 1 : parent->second.level + 1;
    address = Url::resolve(parent == sheets.end() ? pageUrl : from, unquoted(href));
    if (sheets.count(address))
        return 0;
    auto page = Url::parse(pageUrl);
    auto sheet = Url::parse(address);
    bool sameOrigin = page && sheet && sheet->isHttp() && sheet->scheme == page->scheme &&
                      sheet->host == page->host && sheet->effectivePort() == page->effectivePort();
    // A refused sheet gets no map entry, so it takes none of the kMaxSheets places.
    if (!sameOrigin || level > 2 || sheets.size() >= maxSheets)
        return 0;
    return level;
}

// The text of the sheet at `address` when it has arrived, else "".
template <class Sheets>
std::string readyText(const Sheets& sheets, const std::string& address) {
    auto known = sheets.find(address);
    return known != sheets.end() && known->second.state == Sheets::mapped_type::State::Ready
               ? known->second.text
               : "";
}

}  // namespace

WebStyleSheets::Known WebStyleSheets::known() const {
    Known known;
    known.pageUrl_ = pageUrl_;
    known.sheets_ = sheets_;
    return known;
}

std::string WebStyleSheets::Known::textFor(const std::string& href, const std::string& from,
                                           std::string& address) {
    int level = levelToFetch(pageUrl_, sheets_, kMaxSheets, href, from, address);
    if (level == 0)
        return readyText(sheets_, address);
    // The new entry starts as Loading, so a second ask for this address gets "" without being
    // noted twice, and it counts towards kMaxSheets as a real fetch would.
    sheets_[address].level = level;  // as if under way
    asked_.emplace_back(href, from);
    return "";
}

void WebStyleSheets::fetchAsked(const Known& known) {
    std::string address;
    // Each ask is judged again against the live map, so a sheet requested since the copy was taken
    // is not fetched twice.
    for (const auto& [href, from] : known.asked_)
        textFor(href, from, address);
}

std::string WebStyleSheets::textFor(const std::string& href, const std::string& from,
                                    std::string& address) {
    int level = levelToFetch(pageUrl_, sheets_, kMaxSheets, href, from, address);
    if (level == 0)
        return readyText(sheets_, address);
    Sheet& entry = sheets_[address];
    entry.level = level;
    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = escapeUrl(address);
    request.maxAnswerBytes = kMaxSheetBytes;
    // Expires together with this object, which the callbacks must check before they touch `this`.
    std::weak_ptr<bool> alive = alive_;
    entry.request = HttpClient::shared().start(
        std::move(request),
        [this, alive, address](const HttpResponse& response) {
            if (alive.expired())
                return;
            bool ok = response.status >= 200 && response.status < 300;
            finished(address, ok, ok ? response.body : std::string());
        },
        [this, alive, address](HttpError) {
            if (!alive.expired())
                finished(address, false, "");
        });
    return "";
}

void WebStyleSheets::finished(const std::string& address, bool ok, std::string text) {
    auto it = sheets_.find(address);
    if (it == sheets_.end())
        return;
    it->second.state = ok ? Sheet::State::Ready : Sheet::State::Failed;
    it->second.text = WebPageMarkup::boundedStyleSheet(text);
    it->second.request = 0;
    // Neither a failure nor an empty sheet sets the flag. If two of three fetches fail and one
    // brings text, `arrived_` is called once, when the last of the three ends.
    broughtAny_ = broughtAny_ || (ok && !it->second.text.empty());
    if (pending() == 0 && broughtAny_) {
        // Cleared before the call, since no member may be touched after it.
        broughtAny_ = false;
        if (arrived_) {
            auto arrived = arrived_;  // the page may be replaced, and this object with it
            arrived();
        }
    }
}

}  // namespace kit
