#include "payment/CarNumberTypeView.h"

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {
constexpr const char* kToolsKey = "CardNumberType_Data";
}

CarNumberTypeView::CarNumberTypeView() {
    setTitle("支付方式");
}

core::ItemList CarNumberTypeView::tools() const {
    return dataDict().listOrEmpty(kToolsKey);
}

std::string CarNumberTypeView::rowText(const core::HttpDataItem& tool) {
    return core::textForm(tool.obj1()) + "      " + core::textForm(tool.obj3()) + "元";
}

void CarNumberTypeView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setHidden(true);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    if (aiv() && aiv()->superview() == &v)
        v.insertSubviewBelow(tableView_, *aiv());
    else
        v.addSubview(tableView_);
    startDownLoad(kToolsRequest);
}

void CarNumberTypeView::startDownLoad(int number) {
    core::Form form{
        {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")},
        {"payType", ""},
        {"itemId", idString_}};
    startRequest(number, core::serverUrl("%@/Api/Card/GetPayToolsInfo"), form, number);
}

void CarNumberTypeView::downLoadComplete(core::HttpDownLoad& request) {
    dataDict().setList(kToolsKey, core::GetsJSONValues::getsPayTypeListData(request.dataText()));
    tableView_->reloadData();
    tableView_->setHidden(false);
    if (aiv())
        aiv()->stopAnimating();
}

void CarNumberTypeView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "连接失败...");
}

int CarNumberTypeView::numberOfRowsInSection(kit::TableView&, int) {
    const auto* list = dataDict().list(kToolsKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> CarNumberTypeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "Cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Default, kReuse);
    const auto* list = dataDict().list(kToolsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return cell;
    std::string text = rowText(*(*list)[static_cast<size_t>(path.row)]);
    cell->textLabel()->setText(text);
    cell->setAccessoryType(checkmark_ && *checkmark_ == text ? kit::CellAccessory::Checkmark
                                                             : kit::CellAccessory::None);
    return cell;
}

void CarNumberTypeView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    const auto* list = dataDict().list(kToolsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    auto tool = (*list)[static_cast<size_t>(path.row)];
    checkmark_ = rowText(*tool);
    table.reloadData();
    if (auto d = carNumberTypeDelegate())
        d->CarNumberType(tool);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace payment
