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
// `dataDict`, `aiv`, the title label, startRequest and the back hold come from ScreenState; the
// screen owns them, and with `dataDict` its request objects; see ViewController.
#pragma once

#include <string>

#include "core/HttpDownLoad.h"
#include "core/ScreenState.h"
#include "kit/ui/ViewController.h"

namespace core {

class InfoViewController : public kit::ViewController,
                           public ScreenState,
                           public HttpInfoDelegate,
                           public HttpDownLoadDelegate {
public:
    // The request number (and tag) of the card-account prefetch.
    static constexpr int kInfoRequestNumber = 1;

    InfoViewController() = default;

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

    void backAction() override;

    // The class names of the function menus backAction returns to.
    static const char* const kMenuClassNames[3];
};

}  // namespace core
