// PowerFareView: the electricity fee screen (function code "PowerFare"): the room-fee form of
// RoomFareView with the fee types of JdfTypeView, the payment "%@/Api/PowerFee/DoPay" (request
// 22, ten fields with `clientType` "IOS") and the orders of `feeType` "PowerFee".
#pragma once

#include "payment/JdfTypeView.h"
#include "payment/RoomFareView.h"

namespace payment {

class PowerFareView : public RoomFareView, public JdfTypeDelegate {
public:
    static const Traits kTraits;

    PowerFareView() : RoomFareView(kTraits) {}

    void jdfType(const std::shared_ptr<core::HttpDataItem>& item) override { takeFeeType(item); }

protected:
    std::shared_ptr<kit::ViewController> makeFeeTypePicker(
        const std::optional<std::string>& checkmark) override;
};

}  // namespace payment
