// DetailWaterMerchantPayView: one merchant-payment order (title "流水详情"), on
// core::schoolcardViewController. The user's own order (`SelfOrMerchants` "1") is asked from
// "%@/Api/Order/GetCusOrder" (request 60), a merchant's from "%@/Api/Order/GetMercOrder"
// (request 61), by the order record's `obj` as `ID`. An answer refused by the truth reading of
// `success` toasts its `msg` and leaves the table hidden; one with an `obj` shows "交易金额" and
// "%@元" of `Amt`, four rounded rows (交易时间, 付款账号, 付款人, 流水号 with `Date`, `Acc`,
// `Name`, `SN`, kept under "payData" with `Status`, `Amt` and `ID`) and "交易失败" when `Status`
// reads true, else "交易成功". A failure toasts "网络连接超时".
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Label.h"

namespace payment {

class DetailWaterMerchantPayView : public core::schoolcardViewController {
public:
    static constexpr int kOwnOrderRequest = 60;
    static constexpr int kMerchantOrderRequest = 61;

    DetailWaterMerchantPayView();

    const std::shared_ptr<core::HttpDataItem>& dataItem() const { return dataItem_; }
    void setDataItem(std::shared_ptr<core::HttpDataItem> item) { dataItem_ = std::move(item); }
    const std::string& SelfOrMerchants() const { return selfOrMerchants_; }
    void setSelfOrMerchants(std::string s) { selfOrMerchants_ = std::move(s); }
    const std::shared_ptr<kit::View>& myView() const { return myView_; }
    const std::shared_ptr<kit::Label>& label() const { return label_; }
    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    const std::shared_ptr<kit::Label>& StatusLabel() const { return StatusLabel_; }

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> dataItem_;
    std::string selfOrMerchants_;
    std::shared_ptr<kit::View> myView_;
    std::shared_ptr<kit::Label> label_;
    std::shared_ptr<kit::Label> Mylabel_;
    std::shared_ptr<kit::Label> StatusLabel_;
};

}  // namespace payment
