#include "payment/DetailWaterMerchantPayView.h"

#include "core/AnswerPayload.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {
// The answer's members in the order they are kept under "payData" (the rows show the first
// four).
const char* const kMembers[7] = {"Date", "Acc", "Name", "SN", "Status", "Amt", "ID"};
}  // namespace

const OrderDetailView::Traits DetailWaterMerchantPayView::kTraits = {
    .valuesKey = "payData",
    .captions = {"交易时间", "付款账号", "付款人", "流水号"},
    .tableHeight = 1.19 / 3,
    .valueX = 0.4,
    .valueAlignment = kit::TextAlignment::Right,
    .rowHeight = 43.5,
};

void DetailWaterMerchantPayView::viewDidLoad() {
    OrderDetailView::viewDidLoad();
    // Anything but "1", the empty default included, asks for the merchant's order.
    startDownload(selfOrMerchants_ == "1" ? kOwnOrderRequest : kMerchantOrderRequest);
}

void DetailWaterMerchantPayView::startDownload(int number) {
    core::Form form{core::Session::tokenField(),
                    {"ID", dataItem() ? core::FormValue(dataItem()->slot(core::MerchantPayment::ID))
                                      : core::FormValue()}};
    const char* path =
        number == kOwnOrderRequest ? "%@/Api/Order/GetCusOrder" : "%@/Api/Order/GetMercOrder";
    if (aiv())
        aiv()->startAnimating();
    startRequest(number, core::serverUrl(path), form, number);
}

void DetailWaterMerchantPayView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    auto answer = core::parseEnvelope(request.dataText());
    if (!core::truthReading(core::member(answer, "success"))) {
        auto msg = core::member(answer, "msg");
        kit::Toast::show(*view(), msg ? core::textForm(msg) : "数据获取失败");
        return;
    }
    auto obj = core::objectMember(answer, "obj");
    if (!obj)
        return;  // no order: nothing is made up from an empty payload
    std::vector<std::string> values;
    for (const char* key : kMembers)
        values.push_back(core::textForm(core::member(obj, key)));
    showOrder(core::member(obj, "Amt"), core::truthReading(core::member(obj, "Status")), values);
}

void DetailWaterMerchantPayView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "网络连接超时");
}

}  // namespace payment
