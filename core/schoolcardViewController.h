// schoolcardViewController: the base of the list screens: an InfoViewController with a
// full-screen table and, on screens that page, the pull-up footer.
//
// The build adds, after the InfoViewController build, the list table `tableView`: plain, over
// the whole view, hidden until a subclass shows it, with the screen as its data source and
// delegate, no separators, a clear background, an empty black footer view, resizing with the
// view. By default it has no rows; a failed request shows the table with whatever rows it had.
//
// Paging skeleton: a paging subclass calls addFooter() in its viewDidLoad and requests page 1.
// When the user pulls the table up past its end, the footer calls refreshViewBeginRefreshing,
// which calls schoolCardStartDownLoadData: the subclass steps its page counter
// (FunctionOfClass::pageIndex) and requests that page with the same request number. After an
// answer it appends the page to its list in `dataDict`, shows the table, hides the footer when
// the page was short, stops `aiv` and calls schoolCardEndRefreshing; after an empty page or a
// failure it steps its counter back, shows its message and calls schoolCardEndRefreshing.
//
// The screen owns the table and the footer; its teardown takes the footer off the table.
#pragma once

#include <memory>

#include "core/InfoViewController.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"

namespace core {

class schoolcardViewController : public InfoViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::PullUpFooterDelegate {
public:
    schoolcardViewController() = default;
    ~schoolcardViewController() override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<kit::TableView> table) { tableView_ = std::move(table); }
    // Null until addFooter().
    const std::shared_ptr<kit::PullUpFooter>& footer() const { return footer_; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    // A plain default-style cell reused under "cell".
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

    void downLoadComplete(HttpDownLoad& request) override;
    // Shows the table.
    void downLoadFailed(HttpDownLoad& request) override;

    // Attaches a pull-up footer to the table with this screen as its delegate.
    void addFooter();
    // Reloads the table and ends the footer's refreshing.
    void schoolCardEndRefreshing();
    void refreshViewBeginRefreshing(kit::PullUpFooter& footer) override;
    // Nothing; paging subclasses request their next page here.
    virtual void schoolCardStartDownLoadData();

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::PullUpFooter> footer_;
};

}  // namespace core
