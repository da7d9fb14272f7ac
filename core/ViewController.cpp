/*
 * Gives plain screens their common look, back behaviour and failure message. Loading the view puts
 * up the bar pieces and starts the spinner, which the default completion handler leaves running;
 * the failure handler stops it.
 */
#include "core/ViewController.h"

#include "core/FunctionOfClass.h"
#include "core/ScreenChrome.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace core {

void ViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(FunctionOfClass::colorWithHexColor("#f4f4f4"));
    installTitleLabel(*this);
    installBackButton(*this);
    // The client's back button stands in for the bar's own.
    navigationItem().setHidesBackButton(true);
    setAiv(ScreenChrome::installIndicator(*view()));
}

// Before loading there is no label, so showTitle does nothing and installTitleLabel later picks up
// the stored title.
void ViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    showTitle(title);
}

void ViewController::downLoadComplete(HttpDownLoad&) {}

void ViewController::downLoadFailed(HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::hideActivity(*view());
    kit::Toast::show(*view(), "连接失败");
}

void ViewController::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace core
