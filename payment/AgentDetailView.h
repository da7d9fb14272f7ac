// AgentDetailView: one agency fee item (title "缴费详情"), on core::InfoViewController.
//
// Without `FeeID` it toasts "登陆状态已过期" and asks nothing. Otherwise it asks
// "%@/Api/Tolvane/GetFeeTermDetail" (request 72) for a mandatory ("1") or paid ("2") item and
// "%@/Api/Tolvane/GetSelectFeeDetail" (request 73) for an optional ("0") one, both with tag
// 68, and keeps the twelve detail values (GetsJSONValues::getsUnCallDetailData) under
// "MustPayData" ("1", "2") or "ChooseData" ("0"). A paid item shows seven centred rows
// (`hadArray`); the others six right-aligned rows (`nameArray`) and the confirm row "确认",
// which opens AgentPayView. Amount rows show "%.2f元" as YuanText reads the amount. A failure
// toasts "网络连接超时". `HadItem` is held, not read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HttpDataItem.h"
#include "core/InfoViewController.h"
#include "kit/ui/TableView.h"

namespace payment {

class AgentDetailView : public core::InfoViewController,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate {
public:
    static constexpr int kMustDetailRequest = 72;
    static constexpr int kChooseDetailRequest = 73;
    static constexpr int kDetailTag = 68;
    static const std::vector<std::string> kNameArray;
    static const std::vector<std::string> kHadArray;

    AgentDetailView();

    const std::optional<std::string>& FeeID() const { return feeID_; }
    void setFeeID(std::optional<std::string> id) { feeID_ = std::move(id); }
    const std::string& MustOrChoose() const { return mustOrChoose_; }
    void setMustOrChoose(std::string kind) { mustOrChoose_ = std::move(kind); }
    const std::shared_ptr<core::HttpDataItem>& HadItem() const { return hadItem_; }
    void setHadItem(std::shared_ptr<core::HttpDataItem> item) { hadItem_ = std::move(item); }
    const std::shared_ptr<kit::TableView>& MyTableView() const { return table_; }
    // The detail values of the item's kind, empty before an answer.
    std::vector<kit::Json> values() const;
    // The text of value row `row`.
    std::string rowText(int row) const;

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void backAction() override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    bool isPaid() const { return mustOrChoose_ == "2"; }
    std::string valuesKey() const { return mustOrChoose_ == "0" ? "ChooseData" : "MustPayData"; }

    std::optional<std::string> feeID_;
    std::string mustOrChoose_;
    std::shared_ptr<core::HttpDataItem> hadItem_;
    std::shared_ptr<kit::TableView> table_;
};

}  // namespace payment
