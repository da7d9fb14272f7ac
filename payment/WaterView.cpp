/*
 * Configures the shared room-fee form for water through its traits and supplies the fee-type
 * picker, which hands the chosen type back to this view as its delegate.
 */
#include "payment/WaterView.h"

namespace payment {

const RoomFareView::Traits WaterView::kTraits = {
    .feeType = "WaterFee",
    .typeKey = "JsfType",
    .payPath = "%@/Api/WaterFee/DoPay",
    .payNumber = 55,
    .sendsClientType = false,
};

std::shared_ptr<kit::ViewController> WaterView::makeFeeTypePicker(
    const std::optional<std::string>& checkmark) {
    auto picker = std::make_shared<JsfTypeView>();
    picker->setCheckmark(checkmark);
    picker->setDelegate(sharedAs<JsfTypeDelegate>());
    return picker;
}

}  // namespace payment
