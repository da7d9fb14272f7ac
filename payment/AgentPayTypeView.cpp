#include "payment/AgentPayTypeView.h"

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {
constexpr const char* kToolsKey = "payTypedata";
}

AgentPayTypeView::AgentPayTypeView() {
    setTitle("支付方式");
}

core::ItemList AgentPayTypeView::tools() const {
    return dataDict().listOrEmpty(kToolsKey);
}

void AgentPayTypeView::viewDidLoad() {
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

void AgentPayTypeView::startDownLoad(int number) {
    core::Form form{
        {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")},
        {"payType", mustOrChoose_ == "1" ? "bs" : "xs"},
        {"itemId", idString_}};
    startRequest(number, core::serverUrl("%@/Api/Tolvane/GetPayTools"), form, number);
}

void AgentPayTypeView::downLoadComplete(core::HttpDownLoad& request) {
    auto body = request.dataText();
    auto answer = core::parseEnvelope(body);
    if (core::truthReading(core::member(answer, "success"))) {
        dataDict().setList(kToolsKey, core::GetsJSONValues::getsJiaoFeeTypeData(body));
        tableView_->reloadData();
        tableView_->setHidden(false);
    } else {
        auto msg = core::member(answer, "msg");
        kit::Toast::show(*view(), msg ? core::textForm(msg) : "连接失败...");
    }
    if (aiv())
        aiv()->stopAnimating();
}

void AgentPayTypeView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "连接失败...");
}

int AgentPayTypeView::numberOfRowsInSection(kit::TableView&, int) {
    const auto* list = dataDict().list(kToolsKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> AgentPayTypeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "Cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Default, kReuse);
    const auto* list = dataDict().list(kToolsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return cell;
    const auto& tool = *(*list)[static_cast<size_t>(path.row)];
    cell->textLabel()->setText(core::textForm(tool.obj()));
    cell->setAccessoryType(checkmark_ && *checkmark_ == core::textForm(tool.obj1())
                               ? kit::CellAccessory::Checkmark
                               : kit::CellAccessory::None);
    return cell;
}

void AgentPayTypeView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    const auto* list = dataDict().list(kToolsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    auto tool = (*list)[static_cast<size_t>(path.row)];
    checkmark_ = core::textForm(tool->obj1());
    table.reloadData();
    if (auto d = payTypeDelegate())
        d->PayType(tool);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace payment
