// OADetailView: an office page (function code "OADetail", title "详情"): a web view over the
// whole view showing the text form of `detailsUrl` as the address, unchanged and without the
// server's base address. It scales pages to fit and has a clear background; the base's spinner
// turns while a page loads; a failed load (an absent address reads "(null)", which no load
// takes) stops it and toasts "连接失败了...".
//
// The screen owns its web view (through its view); the web view holds the screen as its
// delegate without owning it.
#pragma once

#include <memory>

#include "core/ViewController.h"
#include "kit/base/Json.h"
#include "kit/ui/WebView.h"

namespace info {

class OADetailView : public core::ViewController, public kit::WebViewDelegate {
public:
    const kit::OptJson& detailsUrl() const { return detailsUrl_; }
    void setDetailsUrl(kit::OptJson url) { detailsUrl_ = std::move(url); }

    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    void viewDidLoad() override;

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::WebError& error) override;

private:
    kit::OptJson detailsUrl_;
    std::shared_ptr<kit::WebView> webView_;
};

}  // namespace info
