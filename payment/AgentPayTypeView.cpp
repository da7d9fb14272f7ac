#include "payment/AgentPayTypeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"

namespace payment {

AgentPayTypeView::AgentPayTypeView()
    : TypePickerView({.title = "支付方式",
                      .path = "%@/Api/Tolvane/GetPayTools",
                      .number = kToolsRequest,
                      .parse = &core::GetsJSONValues::getsJiaoFeeTypeData,
                      .listKey = "payTypedata"}) {}

std::optional<core::Form> AgentPayTypeView::requestForm() const {
    return core::Form{core::Session::tokenField(),
                      {"payType", mustOrChoose_ == "1" ? "bs" : "xs"},
                      {"itemId", idString_}};
}

bool AgentPayTypeView::acceptAnswer(const std::string& body) {
    auto answer = core::parseEnvelope(body);
    if (core::truthReading(core::member(answer, "success")))
        return true;
    kit::Toast::show(*view(), core::textForm(core::member(answer, "msg")));
    return false;
}

std::string AgentPayTypeView::rowText(const core::HttpDataItem& tool) const {
    return core::textForm(tool.slot(core::JiaoFeeType::K));
}

std::string AgentPayTypeView::markOf(const core::HttpDataItem& tool) const {
    return core::textForm(tool.slot(core::JiaoFeeType::V));
}

void AgentPayTypeView::report(const std::shared_ptr<core::HttpDataItem>& tool) {
    // The delegate is held weakly, so a form already gone is skipped.
    if (auto d = payTypeDelegate())
        d->PayType(tool);
}

}  // namespace payment
