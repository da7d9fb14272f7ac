/*
 * Shows one web page below the spinner and ties the spinner to the page's load events. The details
 * path must be set before the view loads, because viewDidLoad builds the address once.
 */
#include "info/DetailsView.h"

#include "core/ServerUrl.h"
#include "kit/ui/Toast.h"

namespace info {

DetailsView::DetailsView() {
    setTitle("详情");
}

void DetailsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    webView_ = std::make_shared<kit::WebView>(
        kit::Rect{0, 0, v.bounds().size.width, v.bounds().size.height});
    webView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    webView_->setScalesPageToFit(true);
    webView_->setBackgroundColor(kit::Color::clear());
    // The delegate is set before loadRequest, so that the start event of this first load already
    // reaches the spinner.
    webView_->setDelegate(sharedAs<kit::WebViewDelegate>());
    addBelowIndicator(v, webView_);
    webView_->loadRequest(core::baseUrl() + "/infopub/" + detailsUrl_);
}

void DetailsView::webViewDidStartLoad(kit::WebView&) {
    if (aiv())
        aiv()->startAnimating();
}

void DetailsView::webViewDidFinishLoad(kit::WebView&) {
    if (aiv())
        aiv()->stopAnimating();
}

void DetailsView::didFailLoadWithError(kit::WebView&, const kit::WebError&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "连接失败了...");
}

}  // namespace info
