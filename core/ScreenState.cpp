#include "core/ScreenState.h"

#include <algorithm>

#include "core/ScreenChrome.h"

namespace core {

void ScreenState::holdBackWhileRequestRuns(int number) {
    if (std::find(backHeldRequests_.begin(), backHeldRequests_.end(), number) ==
        backHeldRequests_.end())
        backHeldRequests_.push_back(number);
}

bool ScreenState::isBackHeld() const {
    for (int number : backHeldRequests_)
        if (auto request = dataDict_.existingRequest(number); request && request->isRunning())
            return true;
    return false;
}

void ScreenState::addBelowIndicator(kit::View& screenView,
                                    std::shared_ptr<kit::View> subview) const {
    if (aiv_ && aiv_->superview() == &screenView)
        screenView.insertSubviewBelow(std::move(subview), *aiv_);
    else
        screenView.addSubview(std::move(subview));
}

std::shared_ptr<HttpDownLoad> ScreenState::startRequest(int number, const std::string& url,
                                                        const std::optional<Form>& form, int tag) {
    // The state is a base of the screen next to kit::ViewController, which lives in a
    // shared_ptr: the delegate shares the screen's ownership without owning it (held weakly).
    std::weak_ptr<HttpDownLoadDelegate> delegate;
    auto* role = dynamic_cast<HttpDownLoadDelegate*>(this);
    auto* screen = dynamic_cast<kit::ViewController*>(this);
    if (role && screen)
        if (auto owner = screen->weak_from_this().lock())
            delegate = std::shared_ptr<HttpDownLoadDelegate>(owner, role);
    return dataDict_.startRequest(number, delegate, url, form, tag);
}

void ScreenState::installTitleLabel(kit::ViewController& screen) {
    titleLabel_ = ScreenChrome::installTitleLabel(screen);
}

std::shared_ptr<kit::Button> ScreenState::installBackButton(kit::ViewController& screen) {
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    // The action runs from the button's own event; the lock only tells whether the screen is
    // still there (the button may outlive it in a bar that is being torn down).
    return ScreenChrome::installBackButton(screen, [weak, this] {
        if (auto screen = weak.lock(); screen && !isBackHeld())
            backAction();
    });
}

void ScreenState::showTitle(const std::string& title) {
    if (titleLabel_)
        titleLabel_->setText(title);
}

}  // namespace core
