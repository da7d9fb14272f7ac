// EaccInfoView: the card's electronic accounts: type, name and balance of each, one section of
// three rows per account. On the InfoViewController base (title, back, background, indicator,
// card-account prefetch); posts "%@/Api/Card/GetEaccInfo" for the signed-in account (request
// number and tag 4) and keeps the accounts under "EaccInfoData" in `dataDict`, the captions
// under "EaccInfoDataName". No account: "没有您要查询的资料"; a failure: "连接失败,稍后再试";
// the table stays as it was in both cases. The screen owns its table.
#pragma once

#include <memory>

#include "core/InfoViewController.h"
#include "core/MyTableView.h"
#include "kit/ui/TableView.h"

namespace card {

class EaccInfoView : public core::InfoViewController,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate {
public:
    static constexpr int kRequestNumber = 4;
    static constexpr const char* kAccountsKey = "EaccInfoData";
    static constexpr const char* kCaptionsKey = "EaccInfoDataName";

    EaccInfoView() = default;

    const std::shared_ptr<core::MyTableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::MyTableView> tableView_;
};

}  // namespace card
