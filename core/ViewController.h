// ViewController: the base of the client's plain screens and pickers (the sign-in screen, the
// about page, the pay-type and fee-type pickers...).
//
// The build (viewDidLoad, which subclasses call first) sets the page colour "#f4f4f4", puts the
// screen's title into a white title label in the navigation bar, replaces the bar's back button
// with the client's own (running backAction) and starts a black activity indicator `aiv` in the
// middle of the view; subclasses stop it when their data has come. The screen keeps its request
// objects and data in `dataDict` and answers its requests as HttpDownLoadDelegate; the default
// failure stops the indicator, hides the activity toast and shows the toast "连接失败".
//
// The screen owns `dataDict` and `aiv`. It lives in a shared_ptr and is the request objects'
// delegate without being owned by them; its teardown drops `dataDict`, which cancels the
// requests still running, so a screen that has gone gets no call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataDict.h"
#include "core/FormData.h"
#include "core/HttpDownLoad.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

namespace core {

class ViewController : public kit::ViewController, public HttpDownLoadDelegate {
public:
    ViewController() = default;

    DataDict& dataDict() { return dataDict_; }
    const DataDict& dataDict() const { return dataDict_; }
    const std::shared_ptr<kit::ActivityIndicator>& aiv() const { return aiv_; }
    void setAiv(std::shared_ptr<kit::ActivityIndicator> aiv) { aiv_ = std::move(aiv); }
    // The title label of the navigation bar (null before the view is loaded).
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    void viewDidLoad() override;
    // Also shown in the title label once the view is loaded.
    void setTitle(const std::string& title) override;

    void downLoadComplete(HttpDownLoad& request) override;
    void downLoadFailed(HttpDownLoad& request) override;
    // Pops this screen, animated.
    virtual void backAction();

    // The back hold: while request `number` of `dataDict` runs, the back button does nothing
    // (overrides of backAction included), so that a payment or transfer in flight is neither
    // torn down nor left without its outcome being shown. Several numbers may be held.
    void holdBackWhileRequestRuns(int number);
    // Whether one of the held requests is running now.
    bool isBackHeld() const;

    // Starts a request on the request object of `number` in `dataDict` (made on first use),
    // with this screen as its delegate: POST `form` to `url` with `tag`. Returns the object.
    std::shared_ptr<HttpDownLoad> startRequest(int number, const std::string& url,
                                               const std::optional<Form>& form, int tag);

private:
    DataDict dataDict_;
    std::shared_ptr<kit::ActivityIndicator> aiv_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::vector<int> backHeldRequests_;
};

}  // namespace core
