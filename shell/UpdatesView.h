// UpdatesView: the update page, the server's web page "%@/download/main" under the title "更新".
//
// Opened by the start-up screen (pushed for an optional update, presented full-screen with no
// way back for a mandatory one) and by the settings screen. Its construction sets the user
// default `viewWill` to true, which tells the start-up screen, when it appears again, to ask
// for the configuration once more. An activity indicator runs while the page loads; a failed
// load shows the platform's description of the error with "确定" (tag 999).
//
// The screen owns its web view and indicator (through its view; `aiv` and the title label are
// ScreenState's); the web view holds the screen as its delegate without owning it. Main thread
// only.
#pragma once

#include <memory>

#include "core/ScreenState.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

namespace shell {

class UpdatesView : public kit::ViewController,
                    public core::ScreenState,
                    public kit::WebViewDelegate {
public:
    static constexpr int kLoadFailedTag = 999;

    UpdatesView();

    void viewDidLoad() override;

    // True when pushed, false when presented for a mandatory update (the page is the same).
    bool mIsmlag() const { return mIsmlag_; }
    void setMIsmlag(bool on) { mIsmlag_ = on; }

    // The back button: pops one screen, animated.
    void backAction() override;

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::WebError& error) override;

    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

private:
    bool mIsmlag_ = false;
    std::shared_ptr<kit::WebView> webView_;
};

}  // namespace shell
