// ListMenuView: a function menu that lists the child functions of one group as table rows: the
// base of NoticeView, AppCenterView, AutoPayView, ElecLibraryView, OAOfficeView,
// FinanceAppView, MyFinanceInformView and CampusAroundView.
//
// Each menu names its group (the user default that holds the group's ID, written by the tab
// bar), the `dataDict` key of its list, whether it is a tab's first screen (the strip stays over
// the table) or pushed (the table takes the whole view, the strip is hidden, a back button
// returns to the root), whether it opens functions directly or through the sign-in check, and
// whether each appearance refreshes the card-holder header. The list is rebuilt on every
// appearance, so a sign-in that changes the permitted codes shows the next time. A group ID
// that was never stored gives an empty menu. The screen owns its list through `dataDict`.
#pragma once

#include <string>

#include "kit/base/Json.h"
#include "shell/MyViewController.h"

namespace shell {

class ListMenuView : public MyViewController {
public:
    struct Traits {
        std::string group;    // the user default holding the group's ID
        std::string listKey;  // where the list is kept in `dataDict`
        bool pushed = true;
        bool signInCheck = false;
        bool refreshesHeader = true;
        bool hidesTabBarOnLoad = true;  // pushed menus only
    };

    explicit ListMenuView(Traits traits);

    const Traits& traits() const { return traits_; }
    // The menu's list (a JSON list of function records), empty before the first appearance.
    kit::Json functionList() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // The sign-in check's answer (menus that open through it).
    void downLoadComplete(core::HttpDownLoad& request) override;

private:
    Traits traits_;
};

}  // namespace shell
