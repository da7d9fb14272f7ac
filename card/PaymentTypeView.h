// PaymentTypeView: the picker of the account a bank transfer tops up (a core::TypePickerView):
// the campus card first, then the card's electronic accounts ("%@/Api/Card/GetEaccInfo", request
// number and tag 4, with the card account and the session token). The row whose name
// (`EaccInfo::name`) equals `checkmark` carries the check mark. A tap makes that row the mark,
// hands its record to the completion and pops the picker. A failed request shows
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
#include "core/TypePickerView.h"

namespace card {

class PaymentTypeView : public core::TypePickerView {
public:
    static constexpr int kRequestNumber = 4;
    static constexpr const char* kListKey = "PaymentType";
    using Completion = std::function<void(const std::shared_ptr<core::HttpDataItem>& record)>;

    // The campus card as a target account: `EaccInfo::name` "校园卡", `EaccInfo::acctype` "card".
    static std::shared_ptr<core::HttpDataItem> campusCard();

    // Title "选择转入账户"; the mark is the empty name until one is set.
    PaymentTypeView();

    void setTypeCodeT(Completion completion) { completion_ = std::move(completion); }

protected:
    std::optional<core::Form> requestForm() const override;
    // The campus card, then the accounts of the answer.
    core::ItemList listFor(core::ItemList parsed) const override;
    // The account's name, `EaccInfo::name`.
    std::string rowText(const core::HttpDataItem& item) const override;
    void report(const std::shared_ptr<core::HttpDataItem>& item) override;

private:
    Completion completion_;
};

}  // namespace card
