// WebStyleSheets: the style sheets one web page links to, fetched within bounds.
//
// The page's layout asks textFor() for each sheet it meets (a <link rel="stylesheet"> or an
// @import); the first ask starts the sheet's fetch and answers "" until it has arrived. A sheet
// is fetched only from the page's own scheme, host and port, at most kMaxSheets a page and
// kMaxSheetBytes each, with an HTTP GET through kit::HttpClient (its time-outs and limits; the
// request carries nothing but the sheet's address); an @import is followed one level deep: a
// sheet the page names may import others, those import nothing more. A sheet that fails (any
// HTTP error, a status other than 2xx, too long) is skipped for good. When the last fetch under
// way has ended and one of them brought a sheet, `arrived` is called (on the main run loop),
// so the page can be laid out again with its sheets. Destroying the object cancels the fetches
// under way and nothing is called any more. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/net/HttpClient.h"

namespace kit {

class WebStyleSheets {
    struct Sheet {
        enum class State { Loading, Ready, Failed } state = State::Loading;
        int level = 1;  // 1: named by the page; 2: imported by such a sheet
        std::string text;
        HttpClient::Id request = 0;
    };

public:
    static constexpr size_t kMaxSheets = 8;
    static constexpr size_t kMaxSheetBytes = 256 * 1024;

    WebStyleSheets(std::string pageUrl, std::function<void()> arrived);
    ~WebStyleSheets();
    WebStyleSheets(const WebStyleSheets&) = delete;
    WebStyleSheets& operator=(const WebStyleSheets&) = delete;

    // The text of the sheet `href` met in the sheet at `from` (its address; "" or any other
    // address for the page itself), "" while it is not there; `address` is set to the sheet's
    // resolved address, against which its own references resolve.
    std::string textFor(const std::string& href, const std::string& from, std::string& address);

    // Sheets asked for (fetched, failed or under way), and those still under way.
    size_t requested() const { return sheets_.size(); }
    size_t pending() const;

    // What the sheets hold now, for a page laid out off the main thread: its textFor() answers
    // as the sheets' own would from the sheets arrived so far, and instead of fetching a sheet
    // it notes it, for fetchAsked() to fetch on the main thread. A copy; any one thread.
    class Known {
    public:
        std::string textFor(const std::string& href, const std::string& from, std::string& address);

    private:
        friend class WebStyleSheets;
        std::string pageUrl_;
        std::map<std::string, Sheet> sheets_;
        std::vector<std::pair<std::string, std::string>> asked_;  // href, from
    };
    Known known() const;
    // Fetches the sheets `known` noted, as textFor() would have.
    void fetchAsked(const Known& known);

private:
    void finished(const std::string& address, bool ok, std::string text);

    std::string pageUrl_;
    std::function<void()> arrived_;
    std::map<std::string, Sheet> sheets_;  // by address
    bool broughtAny_ = false;              // a sheet arrived since `arrived` was last called
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kit
