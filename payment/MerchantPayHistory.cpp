#include "payment/MerchantPayHistory.h"

#include "core/GetsJSONValues.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/MerchantListPayCell.h"

namespace payment {

namespace {

const core::PagedListView::Traits kTraits{
    .number = MerchantPayHistory::kOrdersRequest,
    .path = "%@/Api/Order/GetMercOrders",
    .listKey = "History_Data",
    .parse = &core::GetsJSONValues::getsHistoryMerchantCardListData,
    .sendsAccount = false,
    .rowHeight = 70,
    .emptyPageStepsBack = false,
};

}  // namespace

MerchantPayHistory::MerchantPayHistory() : core::PagedListView(kTraits) {
    setTitle("商户流水记录");
}

void MerchantPayHistory::viewDidLoad() {
    core::PagedListView::viewDidLoad();
    tableView()->setShowsVerticalScrollIndicator(false);
}

// The merchant's orders are asked with the session token but without the user's account.
void MerchantPayHistory::addPageForm(core::Form& form) const {
    form.emplace("merID", merchantNumber_);
    core::Session::addSessionFields(form);
}

void MerchantPayHistory::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

std::shared_ptr<kit::TableViewCell> MerchantPayHistory::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = MerchantListPayCell::dequeue(table);
    // A row without a record still returns a cell, as the table needs one, but no order is written
    // into it.
    if (auto record = recordAt(path.row))
        cell->showMerchantOrder(*record);
    return cell;
}

std::shared_ptr<kit::ViewController> MerchantPayHistory::detailForRecord(
    const std::shared_ptr<core::HttpDataItem>& record) {
    // The detail gets just the record; setSelfOrMerchants() is not called here, unlike for the
    // user's own orders in MobilePaymentView.
    auto detail = std::make_shared<DetailWaterMerchantPayView>();
    detail->setDataItem(record);
    return detail;
}

}  // namespace payment
