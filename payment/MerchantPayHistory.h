// MerchantPayHistory: one merchant's payment orders (title "商户流水记录"), on
// core::schoolcardViewController, page by page: "%@/Api/Order/GetMercOrders" (request 59,
// pages of ten from 1, `merID` the merchant ID). Each non-empty page is appended to
// "History_Data"; an empty page toasts "没有您要查询的记录了" and a failure "数据获取失败", and
// either steps the counter back, never below 1. The footer hides after a page of fewer than
// ten. Rows are MerchantListPayCell (name, date, "%@元" in red, "支付失败"/"支付成功" in green);
// a row opens DetailWaterMerchantPayView as a merchant's order.
#pragma once

#include <string>

#include "core/schoolcardViewController.h"

namespace payment {

class MerchantPayHistory : public core::schoolcardViewController {
public:
    static constexpr int kOrdersRequest = 59;

    MerchantPayHistory();

    const std::string& merchantNumber() const { return merchantNumber_; }
    void setMerchantNumber(std::string number) { merchantNumber_ = std::move(number); }
    int pageIndex() const { return pageIndex_; }
    core::ItemList orders() const;

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 70; }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::string merchantNumber_;
    int pageIndex_ = 1;
};

}  // namespace payment
