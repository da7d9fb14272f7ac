// TransRecordsSearchView: the payment orders of one period (title "交易查询"), on
// core::schoolcardViewController.
//
// Given the period as two eight-digit dates, it shows them dashed in a header ("2014-09-01 - -
// 2014-09-05", with the image "dat.png") and asks once for page 1 of
// "%@/Api/VelPay/GetMyOrderLists" (request 83, ten orders; the list has no more pages). An
// answer that is not JSON toasts "查询失败", a refusal its `msg`, an empty list "记录为空";
// otherwise the orders replace "transRecordData" and are listed in MerchantListPayCell rows:
// name and time on the left, the amount "%.2f元" in green and "支付失败" (red) or "支付成功"
// (blue) by the truth reading of `Status` on the right. A failure toasts "网络超时". A row opens
// AgentEachDetailView with its order.
#pragma once

#include <string>

#include "core/schoolcardViewController.h"

namespace payment {

class TransRecordsSearchView : public core::schoolcardViewController {
public:
    static constexpr int kRecordsRequest = 83;

    TransRecordsSearchView();

    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string t) { startTime_ = std::move(t); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string t) { endTime_ = std::move(t); }
    const std::string& startTimeString() const { return startTimeString_; }
    const std::string& endTimeString() const { return endTimeString_; }
    int pageIndex() const { return pageIndex_; }
    core::ItemList records() const;
    // "yyyyMMdd" with "-" after the year and the month ("20140905" gives "2014-09-05").
    static std::string dashed(const std::string& date);

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::string startTime_, endTime_;
    std::string startTimeString_, endTimeString_;
    int pageIndex_ = 1;
};

}  // namespace payment
