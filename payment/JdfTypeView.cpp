/*
 * Supplies the shared picker with its title, address, request number and parser, then hands the
 * picked type to jdfType().
 */
#include "payment/JdfTypeView.h"

#include "core/GetsJSONValues.h"

namespace payment {

JdfTypeView::JdfTypeView()
    : TypePickerView({"选择缴费类型", "%@/Api/PowerFee/GetPayTypeList", 23,
                      &core::GetsJSONValues::getsPayTypeListData}) {}

void JdfTypeView::report(const std::shared_ptr<core::HttpDataItem>& item) {
    if (auto d = delegate())
        d->jdfType(item);
}

}  // namespace payment
