// AgentPamentView: the frame of the agency-fee lists (function code "AgentPament" shows it
// alone: three hidden, empty tables): the mandatory `leftTableView`, the optional
// `MiddleTableView` and the paid `rightTableview` (each at (0, 30, W, H − 30)), with a pull-up
// footer each (`footer`, `footer1`, `footer2`). `clickNumber` is the request number a pull-up
// asks for; schoolCardEndRefreshing ends the refreshing of that number's footer (69 the
// mandatory one, 70 the optional one, any other the paid one). The screen sends no request of
// its own; AgentFeeView supplies requests, rows and taps. It owns its tables and footers.
#pragma once

#include <memory>

#include "core/InfoViewController.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"

namespace payment {

class AgentPamentView : public core::InfoViewController,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public kit::PullUpFooterDelegate {
public:
    ~AgentPamentView() override;

    const std::shared_ptr<kit::TableView>& leftTableView() const { return leftTableView_; }
    const std::shared_ptr<kit::TableView>& MiddleTableView() const { return middleTableView_; }
    const std::shared_ptr<kit::TableView>& rightTableview() const { return rightTableview_; }
    const std::shared_ptr<kit::PullUpFooter>& footer() const { return footer_; }
    const std::shared_ptr<kit::PullUpFooter>& footer1() const { return footer1_; }
    const std::shared_ptr<kit::PullUpFooter>& footer2() const { return footer2_; }
    int clickNumber() const { return clickNumber_; }
    void setClickNumber(int number) { clickNumber_ = number; }

    void viewDidLoad() override;
    void addFooter();
    void refreshViewBeginRefreshing(kit::PullUpFooter& footer) override;
    virtual void schoolCardStartDownLoadData();
    void schoolCardEndRefreshing();

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;

private:
    std::shared_ptr<kit::TableView> leftTableView_, middleTableView_, rightTableview_;
    std::shared_ptr<kit::PullUpFooter> footer_, footer1_, footer2_;
    int clickNumber_ = 0;
};

}  // namespace payment
