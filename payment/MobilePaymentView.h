// MobilePaymentView: the mobile payment (function code "MobilePayment") on
// PamentMoveViewController: the school's merchants and the user's own merchant payments.
//
// At load it asks for the merchants ("%@/Api/Order/GetMerchants", request 56, `schoolcode`
// only) into `daArray`; none toasts "商户为空". The user's orders ("%@/Api/Order/GetMyOrders",
// request 58, pages of ten from 1) are asked for on the first visit of "交易记录" while none is
// held and by pull-up after; each non-empty page is appended to "History_Data". An empty or
// failed page steps the page counter back, never below 1, so the next visit or pull-up asks
// that page again; the footer hides after a page of fewer than ten. Failures toast "网络错误".
// A merchant row opens DoMerchPayView; an order row opens DetailWaterMerchantPayView as the
// user's own order (`SelfOrMerchants` "1").
#pragma once

#include <memory>

#include "core/HttpDataItem.h"
#include "payment/PamentMoveViewController.h"

namespace payment {

class MobilePaymentView : public PamentMoveViewController {
public:
    static constexpr int kMerchantsRequest = 56;
    static constexpr int kOrdersRequest = 58;

    const core::ItemList& daArray() const { return daArray_; }
    void setDaArray(core::ItemList list) { daArray_ = std::move(list); }
    bool Tureorfalse() const { return Tureorfalse_; }
    core::ItemList orders() const;
    size_t orderCount() const;

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void optionsClicked(kit::Button& button) override;
    void schoolCardStartDownLoadData(kit::TableView& table) override;

    int numberOfSectionsInTableView(kit::TableView&) override { return 1; }
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    bool holdsOrders() const override { return orderCount() > 0; }

private:
    bool isMerchants(const kit::TableView& table) const { return &table == leftTatbleView().get(); }
    void stepPageBack();

    core::ItemList daArray_;
    bool Tureorfalse_ = false;
};

}  // namespace payment
