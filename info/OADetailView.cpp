/*
 * Loads one web page and lets the web view's delegate calls drive the spinner and the failure
 * toast. `detailsUrl_` is read once, in viewDidLoad, so it has to be set before the view loads.
 */
#include "info/OADetailView.h"

#include "core/AnswerValue.h"
#include "kit/ui/Toast.h"

namespace info {

void OADetailView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    setTitle("详情");
    auto& v = *view();
    webView_ = std::make_shared<kit::WebView>(v.bounds());
    webView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    webView_->setScalesPageToFit(true);
    webView_->setBackgroundColor(kit::Color::clear());
    // Set before loadRequest, so that the start of this first load can be reported here too.
    webView_->setDelegate(sharedAs<kit::WebViewDelegate>());
    addBelowIndicator(v, webView_);
    webView_->loadRequest(core::textForm(detailsUrl_));
}

void OADetailView::webViewDidStartLoad(kit::WebView&) {
    if (aiv())
        aiv()->startAnimating();
}

void OADetailView::webViewDidFinishLoad(kit::WebView&) {
    if (aiv())
        aiv()->stopAnimating();
}

void OADetailView::didFailLoadWithError(kit::WebView&, const kit::WebError&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "连接失败了...");
}

}  // namespace info
