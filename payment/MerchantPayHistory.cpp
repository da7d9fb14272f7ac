#include "payment/MerchantPayHistory.h"

#include <algorithm>

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/MerchantListPayCell.h"

namespace payment {

namespace {
constexpr const char* kOrdersKey = "History_Data";
constexpr int kPageSize = 10;
}  // namespace

MerchantPayHistory::MerchantPayHistory() {
    setTitle("商户流水记录");
}

core::ItemList MerchantPayHistory::orders() const {
    return dataDict().listOrEmpty(kOrdersKey);
}

void MerchantPayHistory::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    pageIndex_ = 1;
    tableView()->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    tableView()->setShowsVerticalScrollIndicator(false);
    addFooter();
    startDownLoad(kOrdersRequest);
}

void MerchantPayHistory::startDownLoad(int number) {
    core::Form form{
        {"pageIndex", pageIndex_},
        {"pageSize", std::to_string(kPageSize)},
        {"merID", merchantNumber_},
        {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")}};
    startRequest(number, core::serverUrl("%@/Api/Order/GetMercOrders"), form, number);
}

void MerchantPayHistory::downLoadComplete(core::HttpDownLoad& request) {
    core::ItemList page = core::GetsJSONValues::getsHistoryMerchantCardListData(request.dataText());
    if (!page.empty()) {
        dataDict().appendList(kOrdersKey, page);
        tableView()->setHidden(false);
    } else {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        pageIndex_ = std::max(1, pageIndex_ - 1);
    }
    if (footer())
        footer()->setHidden(page.size() < static_cast<size_t>(kPageSize));
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void MerchantPayHistory::downLoadFailed(core::HttpDownLoad&) {
    kit::Toast::show(*view(), "数据获取失败");
    pageIndex_ = std::max(1, pageIndex_ - 1);
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void MerchantPayHistory::schoolCardStartDownLoadData() {
    ++pageIndex_;
    startDownLoad(kOrdersRequest);
}

void MerchantPayHistory::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MerchantPayHistory::numberOfRowsInSection(kit::TableView&, int) {
    const auto* list = dataDict().list(kOrdersKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> MerchantPayHistory::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = MerchantListPayCell::dequeue(table);
    const auto* list = dataDict().list(kOrdersKey);
    if (list && path.row >= 0 && path.row < static_cast<int>(list->size()))
        cell->showMerchantOrder(*(*list)[static_cast<size_t>(path.row)]);
    return cell;
}

void MerchantPayHistory::didSelectRowAtIndexPath(kit::TableView& table,
                                                 const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const auto* list = dataDict().list(kOrdersKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    auto detail = std::make_shared<DetailWaterMerchantPayView>();
    detail->setDataItem((*list)[static_cast<size_t>(path.row)]);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

}  // namespace payment
