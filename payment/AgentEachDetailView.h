// AgentEachDetailView: one payment order of the period list (title "流水详情"), on
// core::schoolcardViewController; it sends no request of its own.
//
// An amount bar ("交易金额" and "%@元" of `Amt`), a rounded table of five rows (交易时间,
// 交易名称, 订单号, 收款方, 支付工具 with `TradeTime`, `TradeName`, `Jnl`, `RecName`, `TradeWay`,
// each by its text form, kept under "TransRecordDetailData") and the status line "交易失败" when
// `Status` reads true, else "交易成功". The screen holds its order record (shared with the list).
#pragma once

#include <memory>

#include "core/HttpDataItem.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Label.h"

namespace payment {

class AgentEachDetailView : public core::schoolcardViewController {
public:
    AgentEachDetailView();

    const std::shared_ptr<core::HttpDataItem>& dataItem() const { return dataItem_; }
    void setDataItem(std::shared_ptr<core::HttpDataItem> item) { dataItem_ = std::move(item); }
    const std::shared_ptr<kit::View>& myView() const { return myView_; }
    const std::shared_ptr<kit::Label>& label() const { return label_; }
    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    const std::shared_ptr<kit::Label>& StatusLabel() const { return StatusLabel_; }

    void viewDidLoad() override;
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> dataItem_;
    std::shared_ptr<kit::View> myView_;
    std::shared_ptr<kit::Label> label_;
    std::shared_ptr<kit::Label> Mylabel_;
    std::shared_ptr<kit::Label> StatusLabel_;
};

}  // namespace payment
