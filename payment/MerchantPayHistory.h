// MerchantPayHistory: one merchant's payment orders (title "商户流水记录"), on
// core::PagedListView: "%@/Api/Order/GetMercOrders" (request 59, pages of ten from 1, `merID`
// the merchant ID and the session token, no `account`), gathered in "History_Data", with the
// base's empty-page and failure toasts and counter. Rows are 70 high, MerchantListPayCell
// (name, date, "%@元" in red, "支付失败"/"支付成功" in green), without a scroll indicator; a row
// opens DetailWaterMerchantPayView as a merchant's order. Back pops one screen.
#pragma once

#include <string>

#include "core/PagedListView.h"

namespace payment {

class MerchantPayHistory : public core::PagedListView {
public:
    static constexpr int kOrdersRequest = 59;

    MerchantPayHistory();

    const std::string& merchantNumber() const { return merchantNumber_; }
    void setMerchantNumber(std::string number) { merchantNumber_ = std::move(number); }

    void viewDidLoad() override;
    void backAction() override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

protected:
    // A row opens its record's detail.
    std::shared_ptr<kit::ViewController> detailForRecord(
        const std::shared_ptr<core::HttpDataItem>& record) override;
    void addPageForm(core::Form& form) const override;

private:
    std::string merchantNumber_;
};

}  // namespace payment
