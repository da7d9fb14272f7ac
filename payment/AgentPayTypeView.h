// AgentPayTypeView: the pay-tool picker of the agency payment (title "支付方式"), on
// core::ViewController. It asks "%@/Api/Tolvane/GetPayTools" (request 74: the token, `payType`
// "bs" for a mandatory item ("1") else "xs", `itemId`); an answer accepted by the truth reading
// of `success` lists its tools (getsJiaoFeeTypeData, under "payTypedata") by `K`, the tool whose
// `V` equals `checkmark` carrying the check mark; a refusal toasts `msg`, a failure
// "连接失败...". A tap hands the tool to the PayTypeDelegate (held weakly) and pops back.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace payment {

class PayTypeDelegate {
public:
    virtual ~PayTypeDelegate() = default;
    virtual void PayType(const std::shared_ptr<core::HttpDataItem>& tool) = 0;
};

class AgentPayTypeView : public core::ViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
public:
    static constexpr int kToolsRequest = 74;

    AgentPayTypeView();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::string& idString() const { return idString_; }
    void setIdString(std::string id) { idString_ = std::move(id); }
    const std::string& MustOrChoose() const { return mustOrChoose_; }
    void setMustOrChoose(std::string kind) { mustOrChoose_ = std::move(kind); }
    std::shared_ptr<PayTypeDelegate> payTypeDelegate() const { return delegate_.lock(); }
    void setPayTypeDelegate(std::weak_ptr<PayTypeDelegate> d) { delegate_ = std::move(d); }
    const std::optional<std::string>& checkmark() const { return checkmark_; }
    core::ItemList tools() const;

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::string idString_;
    std::string mustOrChoose_;
    std::weak_ptr<PayTypeDelegate> delegate_;
    std::optional<std::string> checkmark_;
};

}  // namespace payment
