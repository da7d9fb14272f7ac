// MoreView: the "更 多" list of the tab look: the fifth and later top-level function points, one
// row each, made by the tab bar.
//
// A tapped row opens the screen class named by the row's code followed by "View", pushed over
// the list with the tab bar hidden. A function that needs a sign-in (its flag "%@login") while
// no session is both stored and signed in during this run opens the sign-in screen `LoginView`
// first, holding the function's record under `ViewControllerKey`, as the menus do. A code
// without a screen class shows "Sorry, this function is not complete". The screen owns its
// table (through its view) and its rows.
#pragma once

#include <memory>

#include "kit/base/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace shell {

class MoreView : public kit::ViewController,
                 public kit::TableViewDataSource,
                 public kit::TableViewDelegate {
public:
    // Title "更 多", no rows.
    MoreView();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    // The rows: a JSON list of objects with `Name`, `ImageName` and `Code`.
    const kit::Json& dataArray() const { return dataArray_; }
    void setDataArray(kit::Json rows);

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::Label> titleLabel_;
    kit::Json dataArray_ = kit::Json::array();
};

}  // namespace shell
