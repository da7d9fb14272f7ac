// CarNumberTypeView: the payment-tool picker of the merchant payment (title "支付方式"), a
// TypePickerView.
//
// It asks for the user's tools ("%@/Api/Card/GetPayToolsInfo", request 63: the session token,
// `payType` "", `itemId` the merchant ID) into "CardNumberType_Data" and lists each as
// "%@      %@元" of its name and balance; the row whose text equals `checkmark` carries the check
// mark. A tap moves the mark, hands the tool to the CarNumberTypeDelegate and pops back. A
// failure toasts "连接失败...". `MyTypeBlock` is a stored completion kept for callers and never
// called. The delegate is held weakly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "core/TypePickerView.h"

namespace payment {

class CarNumberTypeDelegate {
public:
    virtual ~CarNumberTypeDelegate() = default;
    virtual void CarNumberType(const std::shared_ptr<core::HttpDataItem>& tool) = 0;
};

class CarNumberTypeView : public core::TypePickerView {
public:
    static constexpr int kToolsRequest = 63;
    using TypeBlock = std::function<void(const std::shared_ptr<core::HttpDataItem>&)>;

    CarNumberTypeView();

    const std::string& schoolcode() const { return schoolcode_; }
    void setSchoolcode(std::string code) { schoolcode_ = std::move(code); }
    const std::string& idString() const { return idString_; }
    void setIdString(std::string id) { idString_ = std::move(id); }
    std::shared_ptr<CarNumberTypeDelegate> carNumberTypeDelegate() const {
        return delegate_.lock();
    }
    void setCarNumberTypeDelegate(std::weak_ptr<CarNumberTypeDelegate> d) {
        delegate_ = std::move(d);
    }
    const TypeBlock& MyTypeBlock() const { return typeBlock_; }
    void setMyTypeBlock(TypeBlock block) { typeBlock_ = std::move(block); }
    core::ItemList tools() const { return items(); }
    // A tool's row text: "%@      %@元" of its name and balance.
    static std::string toolText(const core::HttpDataItem& tool);

protected:
    std::optional<core::Form> requestForm() const override;
    std::string rowText(const core::HttpDataItem& tool) const override { return toolText(tool); }
    void report(const std::shared_ptr<core::HttpDataItem>& tool) override;

private:
    std::string schoolcode_;
    std::string idString_;
    std::weak_ptr<CarNumberTypeDelegate> delegate_;
    TypeBlock typeBlock_;
};

}  // namespace payment
