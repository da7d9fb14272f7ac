// DetailsView: one news, notice or card-notice item's web page from the application server.
//
// Title "详情". A web view over the whole view (pages scaled to fit, clear background, the
// screen its delegate) loads "%@/infopub/%@": the base URL and `detailsUrl`, the page path that
// the list sets before it pushes the screen. The spinner, on top of the page, turns from the
// start of a load to its finish (any HTTP status finishes it); a failed load stops it and
// toasts "连接失败了...". The screen owns its web view.
#pragma once

#include <memory>
#include <string>

#include "core/ViewController.h"
#include "kit/ui/WebView.h"

namespace info {

class DetailsView : public core::ViewController, public kit::WebViewDelegate {
public:
    DetailsView();

    const std::string& detailsUrl() const { return detailsUrl_; }
    void setDetailsUrl(std::string url) { detailsUrl_ = std::move(url); }
    // Null before the view is loaded.
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    void viewDidLoad() override;

    void webViewDidStartLoad(kit::WebView& view) override;
    void webViewDidFinishLoad(kit::WebView& view) override;
    void didFailLoadWithError(kit::WebView& view, const kit::WebError& error) override;

private:
    std::string detailsUrl_;
    std::shared_ptr<kit::WebView> webView_;
};

}  // namespace info
