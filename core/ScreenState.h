// ScreenState: what every base screen keeps and builds alike: the dictionary `dataDict` of its
// request objects and data, its activity indicator `aiv`, the title label of its navigation bar,
// the client's back button and the back hold.
//
// The bases (ViewController, InfoViewController, MyTableViewController and the menu base
// shell::MyViewController) and the card holder screens with a title bar of their own
// (card::SchoolCardView, card::BasicInfoView) derive from it next to kit::ViewController, so a
// screen on any base reaches these the same way: dataDict(), aiv(), setAiv(),
// addBelowIndicator(), titleLabel(), startRequest(), holdBackWhileRequestRuns(), isBackHeld()
// and its backAction().
//
// The back hold: while a held request of `dataDict` runs, the back button does nothing (overrides
// of backAction included), so that a payment or transfer in flight is neither torn down nor left
// without its outcome being shown. Several numbers may be held.
//
// The state belongs to its screen and goes with it: dropping `dataDict` releases the request
// objects and so cancels the requests still running, and the back button holds the screen only
// weakly. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataDict.h"
#include "core/FormData.h"
#include "core/HttpDownLoad.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

namespace core {

class ScreenState {
public:
    DataDict& dataDict() { return dataDict_; }
    const DataDict& dataDict() const { return dataDict_; }
    const std::shared_ptr<kit::ActivityIndicator>& aiv() const { return aiv_; }
    void setAiv(std::shared_ptr<kit::ActivityIndicator> aiv) { aiv_ = std::move(aiv); }
    // The title label of the navigation bar (null before the view is loaded).
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    // What the back button runs (each base says where it goes).
    virtual void backAction() = 0;

    // Holds the back button while request `number` of `dataDict` runs.
    void holdBackWhileRequestRuns(int number);
    // Whether one of the held requests is running now.
    bool isBackHeld() const;

    // Adds `subview` to `screenView` (the screen's view) below the activity indicator when the
    // indicator is on it, so that the spinner stays on top; on top of the others otherwise.
    void addBelowIndicator(kit::View& screenView, std::shared_ptr<kit::View> subview) const;

    // Starts a request on the request object of `number` in `dataDict` (made on first use), with
    // this screen as its delegate when it takes that role: POST `form` to `url` with `tag`.
    // Returns the object.
    std::shared_ptr<HttpDownLoad> startRequest(int number, const std::string& url,
                                               const std::optional<Form>& form, int tag);

protected:
    ScreenState() = default;
    virtual ~ScreenState() = default;
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    // The build's common pieces, put up by the bases' viewDidLoad. The title label: the
    // ScreenChrome label showing the screen's title, as the navigation item's title view.
    void installTitleLabel(kit::ViewController& screen);
    // A title label of the screen's own making (the menus'), already in the navigation bar.
    void setTitleLabel(std::shared_ptr<kit::Label> label) { titleLabel_ = std::move(label); }
    // The client's back button as the left bar button: it runs backAction while the screen
    // lives and no held request runs. Returns the button (the bar item owns it).
    std::shared_ptr<kit::Button> installBackButton(kit::ViewController& screen);
    // Shows `title` in the title label, when there is one (the bases' setTitle).
    void showTitle(const std::string& title);

private:
    DataDict dataDict_;
    std::shared_ptr<kit::ActivityIndicator> aiv_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::vector<int> backHeldRequests_;
};

}  // namespace core
