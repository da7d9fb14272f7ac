// DetailWaterMerchantPayView: one merchant-payment order, on OrderDetailView. The user's own
// order (`SelfOrMerchants` "1") is asked from "%@/Api/Order/GetCusOrder" (request 60), a
// merchant's from "%@/Api/Order/GetMercOrder" (request 61), by the order record's `obj` as
// `ID`. An answer refused by the truth reading of `success` toasts its `msg` and leaves the
// table hidden, as does one whose `obj` is not an object (absent, null, a text, a number, a
// list): there is no order to show. One with an order object shows "%@元" of `Amt`, four rows
// (交易时间, 付款账号, 付款人, 流水号 with `Date`, `Acc`, `Name`, `SN`, kept under "payData" with
// `Status`, `Amt` and `ID`; values right-aligned from 0.4 of a row 43.5/560 of the view high, in a
// table 1.19/3 of the view high) and "交易失败" when `Status` reads true, else "交易成功". A
// failure toasts "网络连接超时".
#pragma once

#include <string>

#include "payment/OrderDetailView.h"

namespace payment {

class DetailWaterMerchantPayView : public OrderDetailView {
public:
    static constexpr int kOwnOrderRequest = 60;
    static constexpr int kMerchantOrderRequest = 61;
    static const Traits kTraits;

    DetailWaterMerchantPayView() : OrderDetailView(kTraits) {}

    const std::string& SelfOrMerchants() const { return selfOrMerchants_; }
    void setSelfOrMerchants(std::string s) { selfOrMerchants_ = std::move(s); }

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

private:
    std::string selfOrMerchants_;
};

}  // namespace payment
