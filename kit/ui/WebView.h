// WebView: a view that shows a web page of the server (the update page, news details).
//
// loadRequest() fetches the page with an HTTP GET through kit::HttpClient; loadHTMLString()
// shows a page given as text. A page longer than Settings "webPageMaxBytes" (2 MB; never more
// than the answer limit) fails the load (TooLarge). The page
// is laid out by a kit::WebPageView inside the view's scroll view, whose content is the page's
// size, so the page scrolls; with scalesPageToFit the page is laid out at its own width and
// scaled to the view's width. A tap on a link loads that page in this view when it is http or
// https on the same host as the page shown, opens other http and https addresses in the browser
// (Application::openURL), and does nothing for anything else ("javascript:", "file:", ...).
// The view also keeps the page's HTML, its title (the <title> element) and its readable text
// (the markup removed, block elements as line breaks, entities decoded) for tests.
//
// It tells its delegate when a load starts, finishes or fails, always on the main run loop and
// never inside the call that started it; any completed HTTP exchange finishes the load,
// whatever its status code. A new load, stopLoading() or the view's end cancels a load still
// running, and nothing of it is reported any more. The delegate is held without owning it.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "kit/net/HttpClient.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"
#include "kit/ui/WebPageView.h"

namespace kit {

class WebView;

// Why a page could not be loaded, with the text the platform shows for it.
struct WebError {
    HttpError code = HttpError::Other;
    std::string localizedDescription;

    static WebError from(HttpError code);
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const WebError& error) { (void)error; }
};

class WebView : public View {
public:
    static constexpr double kTimeout = 60.0;  // seconds without a byte moved

    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Starts loading the page at `url` (escaped with escapeUrl); the delegate hears
    // webViewDidStartLoad, then webViewDidFinishLoad or didFailLoadWithError.
    void loadRequest(const std::string& url);
    // Shows `html` as a page from `baseUrl` (start and finish are reported as for a load).
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    void stopLoading();
    void reload();
    bool isLoading() const { return loading_; }

    // The address of the page shown or being loaded ("" when none).
    const std::string& url() const { return url_; }
    // The status code of the last page loaded over HTTP (0 for none or a page given as text).
    long statusCode() const { return status_; }
    const std::string& html() const { return html_; }
    const std::string& pageTitle() const { return title_; }
    // The page's readable text: one line per block, blanks collapsed.
    const std::string& text() const { return text_; }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);

    // The scroll view the page lies in, and the laid-out page.
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<WebPageView>& pageView() const { return pageView_; }

    // What a tap on a link to `url` does (see above); exposed for tests.
    void followLink(const std::string& url);

    // The title and readable text of an HTML page (exposed for tests and the renderer). The
    // text is at most `maxBytes` from the page's start (no character cut), read only as far as
    // it needs, so a long page costs what is shown of it; `cut` tells whether text was left out.
    static std::string titleOf(const std::string& html);
    static std::string textOf(const std::string& html, size_t maxBytes = std::string::npos,
                              bool* cut = nullptr);

    std::string describeSelf() const override;

protected:
    void boundsSizeChanged(Size oldSize) override;

private:
    void show(const std::string& html, long status);
    void cancelRunning();
    void layoutPage();

    std::weak_ptr<WebViewDelegate> delegate_;
    HttpClient::Id running_ = 0;
    uint64_t generation_ = 0;  // tells a superseded load's queued callbacks apart
    bool loading_ = false;
    std::string url_;
    long status_ = 0;
    std::string html_;
    std::string title_;
    std::string text_;
    bool scalesPageToFit_ = false;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<WebPageView> pageView_;
};

}  // namespace kit
