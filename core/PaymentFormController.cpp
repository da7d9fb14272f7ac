#include "core/PaymentFormController.h"

#include "core/AnswerValue.h"

namespace core {

bool PaymentFormController::textFieldShouldReturn(kit::TextField& field) {
    viewControllerRestore();
    field.resignFirstResponder();
    return true;
}

std::optional<std::string> PaymentFormController::answerMessage(const kit::OptJson& answer) {
    auto msg = member(answer, "msg");
    if (msg && msg->is_string() && !msg->get<std::string>().empty())
        return msg->get<std::string>();
    return std::nullopt;
}

}  // namespace core
