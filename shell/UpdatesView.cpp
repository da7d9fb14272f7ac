#include "shell/UpdatesView.h"

#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

namespace shell {

UpdatesView::UpdatesView() {
    auto& defaults = kit::UserDefaults::standard();
    defaults.set(core::keys::ViewWill, true);
    defaults.synchronize();
}

void UpdatesView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // The update page keeps the tab look's bar whatever the look switch says.
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        auto& bar = *nav->navigationBar();
        bar.setBarStyle(kit::BarStyle::Default);
        bar.setBackgroundColor(kit::Color::black());
        bar.setBackgroundImage(kit::Image::named("topbar"));
    }
    setTitle("更新");
    installTitleLabel(*this);
    installBackButton(*this);
    navigationItem().setHidesBackButton(true);

    auto v = view();
    webView_ = std::make_shared<kit::WebView>(v->bounds());
    webView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    webView_->setScalesPageToFit(true);
    webView_->setDelegate(sharedAs<kit::WebViewDelegate>());
    v->addSubview(webView_);
    webView_->loadRequest(core::serverUrl("%@/download/main"));

    setAiv(std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray));
    aiv()->setFrame({0, 0, 32, 32});
    aiv()->setCenter({v->bounds().width() / 2, v->bounds().height() / 2});
    aiv()->setAutoresizingMask(kit::View::FlexibleLeftMargin | kit::View::FlexibleRightMargin |
                               kit::View::FlexibleTopMargin | kit::View::FlexibleBottomMargin);
    v->addSubview(aiv());
    aiv()->startAnimating();
}

void UpdatesView::backAction() {
    // Without a navigation controller, as when presented on its own, this does nothing.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void UpdatesView::webViewDidStartLoad(kit::WebView&) {
    // The request starts before the indicator exists, hence the null check.
    if (aiv())
        aiv()->startAnimating();
}

void UpdatesView::webViewDidFinishLoad(kit::WebView&) {
    if (aiv())
        aiv()->stopAnimating();
}

void UpdatesView::didFailLoadWithError(kit::WebView&, const kit::WebError& error) {
    if (aiv())
        aiv()->stopAnimating();
    // The button only closes the alert.
    auto alert = std::make_shared<kit::AlertView>("", error.localizedDescription,
                                                  std::weak_ptr<kit::AlertViewDelegate>(), "确定");
    alert->setTag(kLoadFailedTag);
    alert->show();
}

}  // namespace shell
