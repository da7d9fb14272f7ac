/*
 * Supplies the shared picker with its title, address, request number and parser, then hands the
 * picked type to schoolType().
 */
#include "payment/JwfTypeView.h"

#include "core/GetsJSONValues.h"

namespace payment {

JwfTypeView::JwfTypeView()
    : TypePickerView({"选择缴费类型", "%@/Api/VelNetFee/GetNetFeeType", 20,
                      &core::GetsJSONValues::getsNetFeeTypeData}) {}

void JwfTypeView::report(const std::shared_ptr<core::HttpDataItem>& item) {
    if (auto d = delegate())
        d->schoolType(item);
}

}  // namespace payment
