#include "card/PaymentTypeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace card {

namespace {

constexpr const char* kCellId = "Cell";

}  // namespace

std::shared_ptr<core::HttpDataItem> PaymentTypeView::campusCard() {
    auto record = core::HttpDataItem::make();
    record->setSlot(core::EaccInfo::name, kit::Json("校园卡"));
    record->setSlot(core::EaccInfo::acctype, kit::Json("card"));
    return record;
}

PaymentTypeView::PaymentTypeView() {
    setTitle("选择转入账户");
}

void PaymentTypeView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setHidden(true);
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    // Below the indicator, which stays on top of the view.
    addBelowIndicator(v, tableView_);
    startDownLoad(kRequestNumber);
}

void PaymentTypeView::startDownLoad(int number) {
    startRequest(number, core::serverUrl("%@/Api/Card/GetEaccInfo"),
                 core::Form{core::Session::accountField(), core::Session::tokenField()}, number);
}

void PaymentTypeView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    core::ItemList list{campusCard()};
    for (auto& account : core::GetsJSONValues::getsEaccInfoData(request.dataText()))
        list.push_back(std::move(account));
    dataDict().setList(kListKey, std::move(list));
    tableView_->reloadData();
    tableView_->setHidden(false);
    if (aiv())
        aiv()->stopAnimating();
}

void PaymentTypeView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "绑定卡信息获取失败");
}

int PaymentTypeView::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* list = dataDict().list(kListKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> PaymentTypeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue(kCellId);
    const core::ItemList* list = dataDict().list(kListKey);
    std::string name;
    if (list && path.row < static_cast<int>(list->size()) && (*list)[path.row])
        name = core::textForm((*list)[path.row]->slot(core::EaccInfo::name));
    cell->textLabel()->setText(name);
    cell->setAccessoryType(name == checkmark_ ? kit::CellAccessory::Checkmark
                                              : kit::CellAccessory::None);
    return cell;
}

void PaymentTypeView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    const core::ItemList* list = dataDict().list(kListKey);
    if (!list || path.row >= static_cast<int>(list->size()) || !(*list)[path.row])
        return;
    std::shared_ptr<core::HttpDataItem> record = (*list)[path.row];
    checkmark_ = core::textForm(record->slot(core::EaccInfo::name));
    table.reloadData();
    if (completion_)
        completion_(record);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace card
