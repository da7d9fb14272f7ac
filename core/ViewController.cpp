#include "core/ViewController.h"

#include <algorithm>

#include "core/FunctionOfClass.h"
#include "core/ScreenChrome.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace core {

void ViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(FunctionOfClass::colorWithHexColor("#f4f4f4"));
    titleLabel_ = ScreenChrome::installTitleLabel(*this);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ScreenChrome::installBackButton(*this, [weak, this] {
        if (auto keep = weak.lock(); keep && !isBackHeld())
            backAction();
    });
    // The client's back button stands in for the bar's own.
    navigationItem().setHidesBackButton(true);
    aiv_ = ScreenChrome::installIndicator(*view());
}

void ViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    if (titleLabel_)
        titleLabel_->setText(title);
}

void ViewController::downLoadComplete(HttpDownLoad&) {}

void ViewController::downLoadFailed(HttpDownLoad&) {
    if (aiv_)
        aiv_->stopAnimating();
    kit::Toast::hideActivity(*view());
    kit::Toast::show(*view(), "连接失败");
}

void ViewController::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

std::shared_ptr<HttpDownLoad> ViewController::startRequest(int number, const std::string& url,
                                                           const std::optional<Form>& form,
                                                           int tag) {
    return dataDict_.startRequest(number, sharedAs<HttpDownLoadDelegate>(), url, form, tag);
}

void ViewController::holdBackWhileRequestRuns(int number) {
    if (std::find(backHeldRequests_.begin(), backHeldRequests_.end(), number) ==
        backHeldRequests_.end())
        backHeldRequests_.push_back(number);
}

bool ViewController::isBackHeld() const {
    for (int number : backHeldRequests_)
        if (auto request = dataDict_.existingRequest(number); request && request->isRunning())
            return true;
    return false;
}

}  // namespace core
