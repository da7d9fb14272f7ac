/*
 * Supplies the electricity settings to the shared room form and builds its fee-type picker, whose
 * choice returns through jdfType to takeFeeType.
 */
#include "payment/PowerFareView.h"

namespace payment {

const RoomFareView::Traits PowerFareView::kTraits = {
    .feeType = "PowerFee",
    .typeKey = "JdfType",
    .payPath = "%@/Api/PowerFee/DoPay",
    .payNumber = 22,
    .sendsClientType = true,
};

std::shared_ptr<kit::ViewController> PowerFareView::makeFeeTypePicker(
    const std::optional<std::string>& checkmark) {
    auto picker = std::make_shared<JdfTypeView>();
    // No value here means that no fee type has been chosen yet.
    picker->setCheckmark(checkmark);
    picker->setDelegate(sharedAs<JdfTypeDelegate>());
    return picker;
}

}  // namespace payment
