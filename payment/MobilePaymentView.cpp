#include "payment/MobilePaymentView.h"

#include <algorithm>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/DoMerchPayView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/Schoolcard_movePayCell.h"

namespace payment {

namespace {
constexpr const char* kOrdersKey = "History_Data";
constexpr int kPageSize = 10;
}  // namespace

core::ItemList MobilePaymentView::orders() const {
    return dataDict().listOrEmpty(kOrdersKey);
}

// Reads the size from the stored list, without the copy that orders() returns. A list that was
// never stored counts as 0.
size_t MobilePaymentView::orderCount() const {
    const auto* list = dataDict().list(kOrdersKey);
    return list ? list->size() : 0;
}

void MobilePaymentView::viewDidLoad() {
    PamentMoveViewController::viewDidLoad();
    daArray_.clear();
    Tureorfalse_ = false;
    // Just the merchants are asked for here; the orders wait for optionsClicked().
    startDownload(kMerchantsRequest);
}

void MobilePaymentView::startDownload(int number) {
    auto& defaults = kit::UserDefaults::standard();
    if (number == kMerchantsRequest) {
        startRequest(number, core::serverUrl("%@/Api/Order/GetMerchants"),
                     core::Form{{"schoolcode", defaults.object(core::keys::SchoolCode)}}, number);
    } else if (number == kOrdersRequest) {
        core::Form form{{"startDate", ""},
                        {"endDate", ""},
                        {"pageIndex", pageIndex()},
                        {"pageSize", std::to_string(kPageSize)},
                        core::Session::tokenField()};
        startRequest(number, core::serverUrl("%@/Api/Order/GetMyOrders"), form, number);
    }
}

void MobilePaymentView::optionsClicked(kit::Button& button) {
    PamentMoveViewController::optionsClicked(button);
    // Tag 1 is the orders tab. Once an order is held, coming back to the tab asks for nothing, so
    // the first page is not appended twice.
    if (button.tag() == 1 && orderCount() == 0)
        startDownload(kOrdersRequest);
}

void MobilePaymentView::schoolCardStartDownLoadData(kit::TableView& table) {
    if (&table != rightTableView().get())
        return;
    // Raised before the request, which reads it. If page 3 is asked for and fails, stepPageBack()
    // returns the counter to 2 and the next pull-up asks for page 3 again.
    setPageIndex(pageIndex() + 1);
    if (aiv())
        aiv()->startAnimating();
    startDownload(kOrdersRequest);
}

// Undoes the step of a page that brought no orders. When page 1 itself fails, max(1, 0) keeps the
// counter at 1, so the next visit to the tab asks for page 1.
void MobilePaymentView::stepPageBack() {
    // The counter of an integer-paged list never goes below its first page.
    setPageIndex(std::max(1, pageIndex() - 1));
}

void MobilePaymentView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    if (request.number() == kMerchantsRequest) {
        core::ItemList merchants = core::GetsJSONValues::MerchantListData(request.dataText());
        // An empty answer returns before daArray_ and Tureorfalse_ are touched, so they keep their
        // former state.
        if (merchants.empty()) {
            kit::Toast::show(*view(), "商户为空");
            return;
        }
        daArray_ = std::move(merchants);
        // Set together with the list, since cellForRowAtIndexPath() fills merchant rows only while
        // this is true.
        Tureorfalse_ = true;
        // Shown only under its own tab; the orders tab may be selected meanwhile.
        leftTatbleView()->setHidden(selectedTab() != 0);
        leftTatbleView()->reloadData();
        return;
    }
    if (request.number() != kOrdersRequest)
        return;
    core::ItemList page = core::GetsJSONValues::getsHistoryMerchantCardListData(request.dataText());
    if (!page.empty()) {
        // Appended, not replaced, so earlier pages stay and row numbers already in use keep
        // pointing at the same orders.
        dataDict().appendList(kOrdersKey, page);
        rightTableView()->setHidden(selectedTab() != 1);
    } else {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        stepPageBack();
    }
    // A full page of 10 may have a successor, so the footer stays for another pull-up; 7 orders,
    // or none, mean the end. With exactly 20 orders, page 3 comes back empty and hides it.
    if (footer())
        footer()->setHidden(page.size() < static_cast<size_t>(kPageSize));
    // Reached after both a filled and an empty page, so the pull-up ends either way.
    schoolCardEndRefreshing();
}

void MobilePaymentView::downLoadFailed(core::HttpDownLoad& request) {
    kit::Toast::show(*view(), "网络错误");
    if (aiv())
        aiv()->stopAnimating();
    // Only the order request moves the counter and can come from a pull-up, so a failed merchant
    // request has nothing to undo.
    if (request.number() == kOrdersRequest) {
        stepPageBack();
        schoolCardEndRefreshing();
    }
}

int MobilePaymentView::numberOfRowsInSection(kit::TableView& table, int) {
    if (isMerchants(table))
        return static_cast<int>(daArray_.size());
    const auto* list = dataDict().list(kOrdersKey);
    return list ? static_cast<int>(list->size()) : 0;
}

double MobilePaymentView::heightForHeaderInSection(kit::TableView& table, int) {
    return isMerchants(table) ? 0 : 10;
}

double MobilePaymentView::heightForFooterInSection(kit::TableView& table, int) {
    return isMerchants(table) ? 0 : 10;
}

double MobilePaymentView::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath&) {
    return isMerchants(table) ? 80 : 70;
}

std::shared_ptr<kit::TableViewCell> MobilePaymentView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    if (isMerchants(table)) {
        auto cell = table.dequeue<Schoolcard_movePayCell>(kReuse, kit::CellStyle::Subtitle);
        if (!Tureorfalse_ || path.row < 0 || path.row >= static_cast<int>(daArray_.size()))
            return cell;
        const auto& merchant = *daArray_[static_cast<size_t>(path.row)];
        cell->setSelectionStyle(kit::CellSelectionStyle::None);
        cell->setBackgroundColor(kit::Color::rgba(0.99, 0.99, 0.99));
        cell->MerChantName()->setText(core::textForm(merchant.slot(core::Merchant::Name)));
        cell->MerchantMoney()->setText("商户号 ：" +
                                       core::textForm(merchant.slot(core::Merchant::MerAcc)));
        cell->imgeViewLeft()->setImageWithUrl(
            kit::escapeUrl(core::baseUrl() + core::textForm(merchant.slot(core::Merchant::Logo))));
        return cell;
    }
    auto cell = MerchantListPayCell::dequeue(table);
    const auto* list = dataDict().list(kOrdersKey);
    if (list && path.row >= 0 && path.row < static_cast<int>(list->size()))
        cell->showMerchantOrder(*(*list)[static_cast<size_t>(path.row)]);
    return cell;
}

void MobilePaymentView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    auto nav = navigationController();
    if (isMerchants(table)) {
        if (path.row < 0 || path.row >= static_cast<int>(daArray_.size()))
            return;
        auto merchant = daArray_[static_cast<size_t>(path.row)];
        auto form = std::make_shared<DoMerchPayView>();
        form->setMerchantItem(merchant);
        form->setMerccString(core::textForm(merchant->slot(core::Merchant::MerAcc)));
        if (nav)
            nav->pushViewController(form, true);
        return;
    }
    table.deselectRowAtIndexPath(path, true);
    const auto* list = dataDict().list(kOrdersKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    auto detail = std::make_shared<DetailWaterMerchantPayView>();
    detail->setDataItem((*list)[static_cast<size_t>(path.row)]);
    detail->setSelfOrMerchants("1");
    if (nav)
        nav->pushViewController(detail, true);
}

}  // namespace payment
