/*
 * Fills the shared order layout from a record it already holds: the base view is built from
 * kTraits, then the record's texts, amount and status go to showOrder.
 */
#include "payment/AgentEachDetailView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"

namespace payment {

const OrderDetailView::Traits AgentEachDetailView::kTraits = {
    .valuesKey = "TransRecordDetailData",
    .captions = {"交易时间", "交易名称", "订单号", "收款方", "支付工具"},
    .tableHeight = 1.0 / 2,
    .valueX = 1.0 / 2,
    .valueAlignment = kit::TextAlignment::Left,
    .rowHeight = 43,
};

void AgentEachDetailView::viewDidLoad() {
    OrderDetailView::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    // Without a record an empty one stands in, so the slots below can be read without a null
    // check.
    const auto item = dataItem() ? dataItem() : core::HttpDataItem::make();
    std::vector<std::string> values;
    for (const auto* slot :
         {&item->slot(core::TransRecord::TradeTime), &item->slot(core::TransRecord::TradeName),
          &item->slot(core::TransRecord::Jnl), &item->slot(core::TransRecord::RecName),
          &item->slot(core::TransRecord::TradeWay)})
        values.push_back(core::textForm(*slot));
    showOrder(item->slot(core::TransRecord::Amt),
              core::truthReading(item->slot(core::TransRecord::Status)), values);
}

}  // namespace payment
