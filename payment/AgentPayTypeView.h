// AgentPayTypeView: the pay-tool picker of the agency payment (title "支付方式"), a
// TypePickerView. It asks "%@/Api/Tolvane/GetPayTools" (request 74: the token, `payType`
// "bs" for a mandatory item ("1") else "xs", `itemId`); an answer accepted by the truth reading
// of `success` lists its tools (getsJiaoFeeTypeData, under "payTypedata") by `K`, the tool whose
// `V` equals `checkmark` carrying the check mark; a refusal toasts the text form of `msg` ("(null)"
// without one), a failure "连接失败...". A tap hands the tool to the PayTypeDelegate (held weakly)
// and pops back.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "core/TypePickerView.h"

namespace payment {

class PayTypeDelegate {
public:
    virtual ~PayTypeDelegate() = default;
    virtual void PayType(const std::shared_ptr<core::HttpDataItem>& tool) = 0;
};

class AgentPayTypeView : public core::TypePickerView {
public:
    static constexpr int kToolsRequest = 74;

    AgentPayTypeView();

    const std::string& idString() const { return idString_; }
    void setIdString(std::string id) { idString_ = std::move(id); }
    const std::string& MustOrChoose() const { return mustOrChoose_; }
    void setMustOrChoose(std::string kind) { mustOrChoose_ = std::move(kind); }
    std::shared_ptr<PayTypeDelegate> payTypeDelegate() const { return delegate_.lock(); }
    void setPayTypeDelegate(std::weak_ptr<PayTypeDelegate> d) { delegate_ = std::move(d); }
    core::ItemList tools() const { return items(); }

protected:
    std::optional<core::Form> requestForm() const override;
    // Only an answer whose `success` holds lists its tools; a refusal toasts its `msg`.
    bool acceptAnswer(const std::string& body) override;
    // Rows show the tool's `K`; the mark is its `V`.
    std::string rowText(const core::HttpDataItem& tool) const override;
    std::string markOf(const core::HttpDataItem& tool) const override;
    void report(const std::shared_ptr<core::HttpDataItem>& tool) override;

private:
    std::string idString_;
    std::string mustOrChoose_;
    std::weak_ptr<PayTypeDelegate> delegate_;
};

}  // namespace payment
