// WaterView: the water fee screen (function code "Water"): the room-fee form of RoomFareView
// with the fee types of JsfTypeView, the payment "%@/Api/WaterFee/DoPay" (request 55, nine
// fields: no `clientType`) and the orders of `feeType` "WaterFee". The campus picker is the
// electricity one, asked with the water type's code.
#pragma once

#include "payment/JsfTypeView.h"
#include "payment/RoomFareView.h"

namespace payment {

class WaterView : public RoomFareView, public JsfTypeDelegate {
public:
    static const Traits kTraits;

    WaterView() : RoomFareView(kTraits) {}

    void jsfType(const std::shared_ptr<core::HttpDataItem>& item) override { takeFeeType(item); }

protected:
    std::shared_ptr<kit::ViewController> makeFeeTypePicker(
        const std::optional<std::string>& checkmark) override;
};

}  // namespace payment
