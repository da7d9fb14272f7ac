// AgentEachDetailView: one payment order of the period list, on OrderDetailView; it sends no
// request of its own.
//
// The order record (shared with the list) is shown at once: "%@元" of `Amt`, five rows (交易时间,
// 交易名称, 订单号, 收款方, 支付工具 with `TradeTime`, `TradeName`, `Jnl`, `RecName`, `TradeWay`,
// each by its text form, kept under "TransRecordDetailData"; values left-aligned on the right
// half of a row 43/560 of the view high, in a table half the view high) and the status line
// "交易失败" when `Status` reads true, else "交易成功".
#pragma once

#include "payment/OrderDetailView.h"

namespace payment {

class AgentEachDetailView : public OrderDetailView {
public:
    static const Traits kTraits;

    AgentEachDetailView() : OrderDetailView(kTraits) {}

    void viewDidLoad() override;
};

}  // namespace payment
