/*
 * Supplies the shared picker with its title, address, request number and parser, then hands the
 * picked type to jsfType().
 */
#include "payment/JsfTypeView.h"

#include "core/GetsJSONValues.h"

namespace payment {

JsfTypeView::JsfTypeView()
    : TypePickerView({"缴费类型", "%@/Api/WaterFee/GetPayTypeList", 23,
                      &core::GetsJSONValues::getsPayTypeListData}) {}

void JsfTypeView::report(const std::shared_ptr<core::HttpDataItem>& item) {
    if (auto d = delegate())
        d->jsfType(item);
}

}  // namespace payment
