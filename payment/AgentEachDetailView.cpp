/*
 * Turns an order record already in hand into an amount, five text rows and a status for the base
 * view's showOrder().
 */
#include "payment/AgentEachDetailView.h"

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
    // A blank item stands in when none was set, so the slots can still be read.
    const auto item = dataItem() ? dataItem() : core::HttpDataItem::make();
    std::vector<std::string> values;
    // The slot order must match the captions in kTraits: obj2() belongs to the first, obj1() to
    // the last.
    for (const auto* slot :
         {&item->obj2(), &item->obj3(), &item->obj6(), &item->obj(), &item->obj1()})
        values.push_back(core::textForm(*slot));
    showOrder(item->obj4(), core::truthReading(item->obj5()), values);
}

}  // namespace payment
