// PaymentTypeView: the picker of the account a bank transfer tops up: the campus card first,
// then the card's electronic accounts ("%@/Api/Card/GetEaccInfo", request number and tag 4).
// The row whose name (`obj12`) equals `checkmark` carries the check mark. A tap makes that row
// the mark, hands its record to the completion and pops the picker. A failed request shows
// "绑定卡信息获取失败" and leaves the list hidden; a refused or unreadable answer lists only the
// campus card.
//
// The picker keeps its own copy of the completion and the listed records (under "PaymentType"
// in `dataDict`); the completion holds its caller weakly.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace card {

class PaymentTypeView : public core::ViewController,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate {
public:
    static constexpr int kRequestNumber = 4;
    static constexpr const char* kListKey = "PaymentType";
    using Completion = std::function<void(const std::shared_ptr<core::HttpDataItem>& record)>;

    // The campus card as a target account: `obj12` "校园卡", `obj9` "card".
    static std::shared_ptr<core::HttpDataItem> campusCard();

    // Title "选择转入账户".
    PaymentTypeView();

    const std::string& checkmark() const { return checkmark_; }
    void setCheckmark(std::string name) { checkmark_ = std::move(name); }
    void setTypeCodeT(Completion completion) { completion_ = std::move(completion); }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::string checkmark_;
    Completion completion_;
    std::shared_ptr<kit::TableView> tableView_;
};

}  // namespace card
