/*
 * Fills the picker base with one request and a list whose first row is fixed. The constructor
 * hands the request's description to the base, requestForm supplies its fields, listFor arranges
 * the parsed answer, and report passes the chosen record on to the completion.
 */
#include "card/PaymentTypeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/Session.h"

namespace card {

std::shared_ptr<core::HttpDataItem> PaymentTypeView::campusCard() {
    auto record = core::HttpDataItem::make();
    record->setSlot(core::EaccInfo::name, kit::Json("校园卡"));
    record->setSlot(core::EaccInfo::acctype, kit::Json("card"));
    return record;
}

PaymentTypeView::PaymentTypeView()
    : core::TypePickerView({.title = "选择转入账户",
                            .path = "%@/Api/Card/GetEaccInfo",
                            .number = kRequestNumber,
                            .parse = &core::GetsJSONValues::getsEaccInfoData,
                            .listKey = kListKey,
                            .failureText = "绑定卡信息获取失败"}) {
    setCheckmark(std::string());
}

std::optional<core::Form> PaymentTypeView::requestForm() const {
    return core::Form{core::Session::accountField(), core::Session::tokenField()};
}

core::ItemList PaymentTypeView::listFor(core::ItemList parsed) const {
    // Starting from the card keeps the list non-empty: no parsed accounts give one row, two give
    // three.
    core::ItemList list{campusCard()};
    for (auto& account : parsed)
        list.push_back(std::move(account));
    return list;
}

std::string PaymentTypeView::rowText(const core::HttpDataItem& item) const {
    return core::textForm(item.slot(core::EaccInfo::name));
}

void PaymentTypeView::report(const std::shared_ptr<core::HttpDataItem>& item) {
    // Calling an empty std::function would throw, so without a completion the choice is simply
    // dropped.
    if (completion_)
        completion_(item);
}

}  // namespace card
