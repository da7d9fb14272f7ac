#include "payment/CarNumberTypeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"

namespace payment {

CarNumberTypeView::CarNumberTypeView()
    : TypePickerView({.title = "支付方式",
                      .path = "%@/Api/Card/GetPayToolsInfo",
                      .number = kToolsRequest,
                      .parse = &core::GetsJSONValues::getsPayTypeListData,
                      .listKey = "CardNumberType_Data"}) {}

std::string CarNumberTypeView::toolText(const core::HttpDataItem& tool) {
    return core::textForm(tool.slot(core::CodeNameIdValue::Name)) + "      " +
           core::textForm(tool.slot(core::CodeNameIdValue::Value)) + "元";
}

std::optional<core::Form> CarNumberTypeView::requestForm() const {
    return core::Form{core::Session::tokenField(), {"payType", ""}, {"itemId", idString_}};
}

void CarNumberTypeView::report(const std::shared_ptr<core::HttpDataItem>& tool) {
    // The tool is reported only while there is a delegate; otherwise the choice is dropped.
    if (auto d = carNumberTypeDelegate())
        d->CarNumberType(tool);
}

}  // namespace payment
