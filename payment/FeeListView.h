// FeeListView: the finance fee orders (function code "FeeOrders": what was paid, when, to whom
// and how) and the fee list (any other code, "FeeList": per fee item the refunded, paid and
// outstanding amounts). The dispatcher writes the code into the user default `FeeJudgeCode`
// before it pushes the screen; the screen reads it at load, at every next page and at every
// filling of a row.
//
// At load: `pageIndex` 1, `pageSize` 10, the table hidden until the first rows, the pull-up
// footer, and page 1: "%@/Api/Finance/GetFeeOrders" (request number 68) for
// "FeeOrders", else "%@/Api/Finance/GetFeeList" (77), both tag 77, with the session token,
// `pageIndex` and `pageSize`. An answer whose `success` holds (truth reading) appends its fee
// records (`getsFanaceyListData`), shows the table and hides the footer below ten records; one
// without records toasts "没有可查询的信息了", a refusal its `msg`, a failure "网络错误". After
// an empty, refused or failed page the counter steps back (never below 1), so the next pull-up
// asks the same page again. The footer's refreshing always ends.
//
// Rows are FeelistsCell with a TMRowView, taller while open; a tap opens a row, closes the
// open one, or closes itself: at most one row is open (`opendIndexPath`). Back returns to the
// finance menu (FinanceBack). The screen owns its table, footer and records.
#pragma once

#include <memory>
#include <optional>

#include "core/InfoViewController.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"

namespace payment {

class FeeListView : public core::InfoViewController,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate,
                    public kit::PullUpFooterDelegate {
public:
    static constexpr int kOrdersRequest = 68;
    static constexpr int kListRequest = 77;
    static constexpr int kTag = 77;

    ~FeeListView() override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const core::ItemList& dataArray() const { return dataArray_; }
    const std::shared_ptr<kit::PullUpFooter>& footer() const { return footer_; }
    const std::optional<kit::IndexPath>& opendIndexPath() const { return opendIndexPath_; }
    int pageIndex() const { return pageIndex_; }
    int pageSize() const { return pageSize_; }

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void addFooter();
    void refreshViewBeginRefreshing(kit::PullUpFooter& footer) override;
    void schoolCardStartDownLoadData();
    void schoolCardEndRefreshing();
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    // The request number of the current `FeeJudgeCode`.
    static int requestNumber();
    void stepBack();

    std::shared_ptr<kit::TableView> tableView_;
    core::ItemList dataArray_;
    std::shared_ptr<kit::PullUpFooter> footer_;
    std::optional<kit::IndexPath> opendIndexPath_;
    int pageIndex_ = 1;
    int pageSize_ = 10;
};

}  // namespace payment
