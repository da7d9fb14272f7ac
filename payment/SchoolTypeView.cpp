#include "payment/SchoolTypeView.h"

#include "core/AnswerSlots.h"
#include "core/GetsJSONValues.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace payment {

SchoolTypeView::SchoolTypeView()
    : TypePickerView({"选择校区", "%@/Api/PowerFee/GetXiaoQu", 24,
                      &core::GetsJSONValues::getsXiaoQuData, /*staysOpen=*/true}) {}

std::optional<core::Form> SchoolTypeView::requestForm() const {
    core::Form form;
    // Without a code the key stays in the form, holding a default FormValue.
    form["paytypecode"] = paytypecode_ ? core::FormValue(*paytypecode_) : core::FormValue();
    return form;
}

core::ItemList SchoolTypeView::listFor(core::ItemList parsed) const {
    if (!parsed.empty())
        return parsed;
    auto& defaults = kit::UserDefaults::standard();
    auto school = core::HttpDataItem::make();
    school->setSlot(core::CodeNameIdValue::Code, defaults.object(core::keys::SchoolCode));
    school->setSlot(core::CodeNameIdValue::Name, defaults.object(core::keys::SchoolName));
    return {school};
}

void SchoolTypeView::report(const std::shared_ptr<core::HttpDataItem>& item) {
    // A delegate that has already gone is skipped.
    if (auto d = delegate())
        d->schoolType(item);
}

}  // namespace payment
