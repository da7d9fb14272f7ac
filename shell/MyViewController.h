// MyViewController: the base of every function menu: the home screens, the list and grid menus
// and the settings screen.
//
// Its build puts up the top strip (the banner carousel of the pictures stored by the start-up
// under `MyImgageUrlNumber`, with its page dots, and over it the header plate with the card
// holder's photo, name and card state), the menu table below the strip that the subclass fills,
// and an activity indicator inside the table that each menu places on the tapped tile or row.
// The function-list builder accessToAata() turns the function points stored in table `UI` into
// function records (objects of six texts: `name`, `code`, `parAs`, `imageName`, `isNeedLogin`,
// `isNeedPermission`) for one parent, filtered by the permitted codes; for the parent "Home" in
// the nine-tile looks it gives one of the two built-in lists of nine functions.
//
// A tapped function is opened by one of two ways: directly (its `parAs` stored under
// `ParAsKey`, then the dispatcher with `type` = the session token is present), or through the
// sign-in check "%@/Api/Account/IsSignIn" (request 45), whose answer the subclass hands to
// signInCheckAnswered() (the dispatcher then gets the truth reading of `success`).
//
// Ownership: the screen owns its views (through its view), its request objects and the photo
// request (through `dataDict`, under their numbers and "ImageDownLoad"). The carousel timer
// holds the screen only weakly: it stops when the screen is taken off its navigation stack and
// in its teardown, so a menu that is left is released. Main thread only; the screen must live in
// a shared_ptr before its view is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/HttpDownLoad.h"
#include "core/ImageDownLoad.h"
#include "core/ScreenState.h"
#include "kit/base/Json.h"
#include "kit/base/Timer.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace shell {

class MyViewController : public kit::ViewController,
                         public core::ScreenState,
                         public core::HttpDownLoadDelegate,
                         public core::ImageDownLoadDelegate,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public kit::AlertViewDelegate {
public:
    // The request number (and tag) of the sign-in check.
    static constexpr int kSignInCheckNumber = 45;
    // Seconds between two carousel steps.
    static constexpr double kCarouselInterval = 2.5;
    // Height of the strip (carousel and header plate) above the table.
    static constexpr double kStripHeight = 150;
    // Width of one carousel page as the carousel steps it.
    static constexpr double kPageWidth = 320;
    // The `dataDict` key of the photo request.
    static constexpr const char* kImageDownLoadKey = "ImageDownLoad";

    MyViewController();
    ~MyViewController() override;

    // Fields. Views are null until the view is loaded; the carousel views stay null when no
    // banner picture is stored.
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    int number() const { return number_; }
    void setNumber(int number) { number_ = number; }
    const std::shared_ptr<kit::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<kit::PageControl>& pagecontrol() const { return pagecontrol_; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    // The title label (ScreenState's), by the menus' own name.
    const std::shared_ptr<kit::Label>& label() const { return titleLabel(); }
    // The banner list read at load (a JSON list, empty when none is stored).
    const kit::Json& pictureArray() const { return pictureArray_; }
    const std::shared_ptr<kit::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<kit::Label>& cardNameLabel() const { return cardNameLabel_; }
    const std::shared_ptr<kit::Label>& cardStatusLabel() const { return cardStatusLabel_; }
    // The carousel timer while it runs, else null.
    const std::shared_ptr<kit::Timer>& carouselTimer() const { return timer_; }

    // Builds the title, the strip, the header and the table.
    void viewDidLoad() override;
    // The header visibility rules; subclasses run it first and then refresh their content.
    void viewWillAppear(bool animated) override;
    // Stops the carousel when the screen has been taken off its navigation stack.
    void viewDidDisappear(bool animated) override;

    // Fills the header from the stored card-account record and starts the photo download; does
    // nothing without a signed-in user (`snoKey` or the session token absent).
    void avatarDisplayInformation();
    // The photo request's answer: the cached photo of `snoKey` into the photo view; when none
    // can be read, the photo view stays empty and the name and state labels are hidden.
    void imageDownloadComplete(core::ImageDownLoad& download) override;

    // Posts the sign-in check with the session token on request object `number`, tag 45.
    void startDownLoad(int number);
    // Nothing: menus that run the sign-in check answer it themselves.
    void downLoadComplete(core::HttpDownLoad& request) override;
    // Stops the indicator and shows "连接失败了..." with the single button "稍后再试" (tag -1).
    void downLoadFailed(core::HttpDownLoad& request) override;

    // The function records of the points whose `ParentID` text is `parentId` (see above).
    kit::Json accessToAata(const std::string& parentId) const;
    // Starts decoding the stored banners the picture cache holds, so that a home made later shows
    // them at once; never touches the network. The launch calls it.
    static void prepareBanners();

    // The built-in nine-function lists of the home tab (`FirstPage` "2" and "1").
    static kit::Json cardFunctionList();
    static kit::Json campusFunctionList();

    // One carousel step: the next dot (after the last, the first) and its page, unanimated.
    void changeView();
    // Scrolls the carousel to the page of the indicator's dot.
    void valueChange(kit::PageControl& control);
    // A dragged carousel that came to rest shows its page's dot.
    void scrollViewDidEndDecelerating(kit::ScrollView& view) override;
    // Stops the carousel timer (harmless when it does not run).
    void stopCarousel();

    // Table defaults: no rows, row height 60, a plain cell reused under "cell".
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // Opening a function. Direct way: `parAs` under `ParAsKey`, then the dispatcher with the
    // indicator `aiv` (may be null) and `type` = the session token is present.
    void openFunctionDirectly(const kit::Json& record,
                              const std::shared_ptr<kit::ActivityIndicator>& aiv);
    // Way through the sign-in check: keeps `record` and posts the check (request 45).
    void openFunctionAfterSignInCheck(const kit::Json& record);
    // The check's answer: a body that parses as JSON stores `parAs` and calls the dispatcher
    // with the truth reading of `success`; any other opens nothing. The indicator stops.
    void signInCheckAnswered(core::HttpDownLoad& request);
    // Stores the record's `parAs` text under `ParAsKey` (set and written through).
    static void storeParAs(const kit::Json& record);
    // Whether the session token `iPlanetDirectoryPro` is stored.
    static bool hasSessionToken();

    // The back button of the pushed menus: marks the screen to hide the bottom bar, pops to the
    // root and shows the tab bar again.
    void backAction() override;

protected:
    // The load of the pushed menus: tab bar hidden (when asked), title label of size 22 with the
    // screen's title, the table over the whole view, the strip hidden, the back button.
    void buildAsPushedMenu(bool hideTabBar);
    // Places the indicator's centre at `centre` (table coordinates) and starts it.
    void startIndicatorAt(kit::Point centre);
    // Where the table goes below a strip ending at `top`: to the bottom of the view, 49 points
    // shorter on the simulator.
    kit::Rect tableFrameBelow(double top);

private:
    void buildCarousel(double width, double height);
    bool isOnNavigationStack() const;

    std::shared_ptr<kit::TableView> tableView_;
    int number_ = 0;
    std::shared_ptr<kit::ScrollView> scrollview_;
    std::shared_ptr<kit::PageControl> pagecontrol_;
    std::shared_ptr<kit::ImageView> imageView_;
    kit::Json pictureArray_ = kit::Json::array();
    std::shared_ptr<kit::ImageView> headImage_;
    std::shared_ptr<kit::Label> cardNameLabel_;
    std::shared_ptr<kit::Label> cardStatusLabel_;
    std::shared_ptr<kit::Timer> timer_;
    kit::Json pendingRecord_;
};

}  // namespace shell
