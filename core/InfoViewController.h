// InfoViewController: the base of function screens that also make sure the card-account record
// is stored (the payment bases, the side-panel base, the list base schoolcardViewController...).
//
// The build (viewDidLoad, which subclasses call first) puts the title label and the client's
// back button into the navigation bar, lays the image "backgroundImage" over the whole view,
// starts the black activity indicator `aiv` in the middle, and then runs the card-account
// prefetch: while table `InfoTable` of the local store is empty, it posts
// "%@/Api/Card/GetCardEaccInfo" (request number and tag 1, `account` empty, the session token or
// "") with the screen as the request's infoDelegate. An answer with a record fills the table
// only while it is still empty; an answer without one empties it; a failure is silent. Request
// number 1 is the prefetch's: subclasses use other numbers for their own requests.
//
// backAction returns to the nearest function menu of the kinds `CardManageView`,
// `ElecLibraryView` or `OAOfficeView` below this screen in the navigation stack, else to the
// root with the tab bar shown again.
//
// The screen owns `dataDict` (and with it its request objects) and `aiv`; see ViewController.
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

class InfoViewController : public kit::ViewController,
                           public HttpInfoDelegate,
                           public HttpDownLoadDelegate {
public:
    // The request number (and tag) of the card-account prefetch.
    static constexpr int kInfoRequestNumber = 1;

    InfoViewController() = default;

    DataDict& dataDict() { return dataDict_; }
    const DataDict& dataDict() const { return dataDict_; }
    const std::shared_ptr<kit::ActivityIndicator>& aiv() const { return aiv_; }
    void setAiv(std::shared_ptr<kit::ActivityIndicator> aiv) { aiv_ = std::move(aiv); }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    void viewDidLoad() override;
    void setTitle(const std::string& title) override;

    // Stores the card-account answer.
    void HttpInfoComplete(HttpDownLoad& request) override;
    // Nothing: the next screen that loads tries again while the table is empty.
    void HttpInfoFailed(HttpDownLoad& request) override;
    // Sends the card-account request on request object `number`.
    virtual void startInfoDownLoad(int number);

    // Requests of the subclasses: nothing by default.
    void downLoadComplete(HttpDownLoad& request) override;
    void downLoadFailed(HttpDownLoad& request) override;

    virtual void backAction();

    // The back hold: while request `number` of `dataDict` runs, the back button does nothing
    // (overrides of backAction included), so that a payment or transfer in flight is neither
    // torn down nor left without its outcome being shown. Several numbers may be held.
    void holdBackWhileRequestRuns(int number);
    // Whether one of the held requests is running now.
    bool isBackHeld() const;

    // Starts a request on the request object of `number` in `dataDict` (made on first use),
    // with this screen as its delegate. Returns the object.
    std::shared_ptr<HttpDownLoad> startRequest(int number, const std::string& url,
                                               const std::optional<Form>& form, int tag);

    // The class names of the function menus backAction returns to.
    static const char* const kMenuClassNames[3];

private:
    DataDict dataDict_;
    std::shared_ptr<kit::ActivityIndicator> aiv_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::vector<int> backHeldRequests_;
};

}  // namespace core
