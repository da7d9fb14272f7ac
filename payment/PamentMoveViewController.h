// PamentMoveViewController: the two-tab frame of the mobile payment: "商户列表" over the
// merchant table `leftTatbleView` and "交易记录" over the orders table `rightTableView` with its
// pull-up `footer`. It builds the tables, the tabs and the underline and switches the tabs; the
// subclass (MobilePaymentView) supplies the requests, the rows and the taps.
//
// A tab tap moves the underline; "交易记录" hides the merchants and shows the orders when some
// are held (otherwise the spinner runs until the subclass's answer); "商户列表" shows the
// merchants and hides the orders. A pull-up on the orders table calls
// schoolCardStartDownLoadData with that table. The screen owns both tables, the footer and the
// tab views; its teardown takes the footer off.
#pragma once

#include <memory>

#include "core/InfoViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"
#include "payment/OptionTabs.h"

namespace payment {

class PamentMoveViewController : public core::InfoViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::PullUpFooterDelegate {
public:
    ~PamentMoveViewController() override;

    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return tabs_.underline(); }
    const std::vector<std::shared_ptr<kit::Button>>& tabButtons() const { return tabs_.buttons(); }
    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    const std::shared_ptr<kit::TableView>& leftTatbleView() const { return leftTatbleView_; }
    const std::shared_ptr<kit::TableView>& rightTableView() const { return rightTableView_; }
    const std::shared_ptr<kit::PullUpFooter>& footer() const { return footer_; }
    // The selected tab's tag (0 after loading).
    int selectedTab() const { return selectedTab_; }

    void viewDidLoad() override;
    void creatChange();
    virtual void optionsClicked(kit::Button& button);

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;

    void addFooter();
    // Reloads the orders table and ends the footer's refreshing.
    virtual void schoolCardEndRefreshing();
    void refreshViewBeginRefreshing(kit::PullUpFooter& footer) override;
    // Loads the next page of `table`: nothing here.
    virtual void schoolCardStartDownLoadData(kit::TableView& table);

protected:
    // Whether the orders tab has rows to show.
    virtual bool holdsOrders() const { return false; }

private:
    OptionTabs tabs_;
    int pageIndex_ = 1;
    int selectedTab_ = 0;
    std::shared_ptr<kit::TableView> leftTatbleView_;
    std::shared_ptr<kit::TableView> rightTableView_;
    std::shared_ptr<kit::PullUpFooter> footer_;
};

}  // namespace payment
