/*
 * Shows three lists of fee items under tabs, each with its own table, request number, page counter
 * and stored list, all tied together by one index into kTabs. Choosing a tab or appearing starts a
 * request. The answer is matched to its tab by request number, appended to that tab's list and
 * counted as a page, and the table then reads its rows from the list. Selecting a row opens the
 * detail view with the record's ID and the tab's kind.
 */
#include "payment/AgentFeeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/AgentDetailView.h"
#include "payment/TransRecordsView.h"
#include "payment/YuanText.h"

namespace payment {

// The index here is also the button tag, the value of Mcount_ and the index into pages_, so the
// order cannot change alone. The request numbers must differ from each other, because tabOfNumber
// finds the tab of an answer by them. The last field is the kind AgentDetailView chooses its
// request by.
const AgentFeeView::Tab AgentFeeView::kTabs[3] = {
    {"必缴项目", 69, "%@/Api/Tolvane/GetUncalledFee", "MustData", core::UnCall::RawAmount, "1"},
    {"选缴项目", 70, "%@/Api/Tolvane/GetSelectableFee", "ChooseData", core::UnCall::Amount, "0"},
    {"已缴费", 71, "%@/Api/Tolvane/GetPaidFee", "JLData", core::UnCall::RawAmount, "2"},
};

namespace {
constexpr int kBarButtonTag = 1002;
constexpr size_t kFullPage = 10;
}  // namespace

core::ItemList AgentFeeView::list(int index) const {
    if (index < 0 || index > 2)
        return {};
    return dataDict().listOrEmpty(kTabs[index].listKey);
}

std::shared_ptr<kit::TableView> AgentFeeView::tableOf(int index) const {
    switch (index) {
        case 0:
            return leftTableView();
        case 1:
            return MiddleTableView();
        case 2:
            return rightTableview();
        default:
            return nullptr;
    }
}

// Compares addresses, so a table that is not one of the three gives -1, which the data source
// methods treat as having no list.
int AgentFeeView::tabOf(const kit::TableView& table) const {
    for (int i = 0; i < 3; ++i)
        if (tableOf(i).get() == &table)
            return i;
    return -1;
}

int AgentFeeView::tabOfNumber(int number) const {
    for (int i = 0; i < 3; ++i)
        if (kTabs[i].number == number)
            return i;
    return -1;
}

void AgentFeeView::viewDidLoad() {
    AgentPamentView::viewDidLoad();
    Mcount_ = 0;
    const double W = view()->bounds().width();
    // The height is taken from the width as well, which keeps the button square: 30 by 30 at x 290
    // in a view 320 wide.
    auto bar = std::make_shared<kit::Button>(
        kit::ButtonType::Custom, kit::Rect(W * 290 / 320, 0, W * 30 / 320, W * 30 / 320));
    bar->setTag(kBarButtonTag);
    bar->setImage(kit::Image::named("type_icon_click.png"));
    bar->addTarget(this, &AgentFeeView::btnClick);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(bar));
    tabs_ = OptionTabs(*view(), {kTabs[0].title, kTabs[1].title, kTabs[2].title},
                       kit::bindTarget<kit::Control>(this, &AgentFeeView::optionsClicked));
}

void AgentFeeView::viewWillAppear(bool animated) {
    AgentPamentView::viewWillAppear(animated);
    if (!isViewLoaded())
        return;
    const int tab = Mcount_;
    // Page and list are reset together, since answers are appended: page 0 added to a kept list
    // would show its records twice. This runs at each appearance, so coming back from a detail
    // view loads the selected tab afresh, while the other tabs keep their lists and counters.
    pages_[static_cast<size_t>(tab)] = 0;
    dataDict().remove(kTabs[tab].listKey);
    // The table counts its rows again now, so that no row of the old list is asked for.
    if (auto table = tableOf(tab))
        table->reloadData();
    startDownload(kTabs[tab].number);
    // Remembered for schoolCardStartDownLoadData, which asks for the next page of this same tab.
    setClickNumber(kTabs[tab].number);
}

void AgentFeeView::optionsClicked(kit::Button& button) {
    const int tab = button.tag();
    if (tab < 0 || tab > 2)
        return;
    tabs_.moveUnderline(button);
    Mcount_ = tab;
    for (int i = 0; i < 3; ++i)
        tableOf(i)->setHidden(true);
    if (aiv())
        aiv()->startAnimating();
    // The page counter is not reset here, so a tab that already has records asks for the page
    // after its last one that brought any. Its table stays hidden until an answer arrives.
    startDownload(kTabs[tab].number);
    setClickNumber(kTabs[tab].number);
}

void AgentFeeView::btnClick(kit::Button& button) {
    if (button.tag() != kBarButtonTag)
        return;
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<TransRecordsView>(), true);
}

void AgentFeeView::startDownload(int number) {
    const int tab = tabOfNumber(number);
    if (tab < 0)
        return;
    if (aiv())
        aiv()->startAnimating();
    // The counter holds the next page to ask for. It moves only when an answer brings records, so
    // a failed or empty request is repeated with the same index.
    core::Form form{core::Session::tokenField(), {"pageIndex", pages_[static_cast<size_t>(tab)]}};
    startRequest(number, core::serverUrl(kTabs[tab].path), form, number);
}

void AgentFeeView::downLoadComplete(core::HttpDownLoad& request) {
    auto body = request.dataText();
    auto answer = core::parseEnvelope(body);
    // Taken from the request and not from Mcount_, because the user may have changed tabs while it
    // was under way.
    const int tab = tabOfNumber(request.number());
    if (!core::truthReading(core::member(answer, "success"))) {
        kit::Toast::show(*view(), core::textForm(core::member(answer, "msg")));
    } else if (tab >= 0) {
        core::ItemList records = core::GetsJSONValues::getsUnCallData(body);
        auto table = tableOf(tab);
        if (!records.empty()) {
            dataDict().appendList(kTabs[tab].listKey, records);
            ++pages_[static_cast<size_t>(tab)];
            // A full page suggests that more may follow. If page 0 brings 10 records, the footer
            // shows and the counter becomes 1; if page 1 then brings 4, the list holds 14, the
            // counter becomes 2 and the footer is hidden. An empty page leaves the footer as it
            // is.
            if (tab == 0 && footer())
                footer()->setHidden(records.size() < kFullPage);
        }
        // Reached for an empty page too, so that the table hidden by optionsClicked is shown
        // again.
        table->reloadData();
        // A late answer of a tab the user has left stays under the selected tab's table.
        table->setHidden(tab != Mcount_);
    }
    // Runs whatever the answer was, so that a refused request also ends the indicator and the
    // refresh.
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

// Lists and page counters are left alone, so the next request for the tab asks for the same page
// again.
void AgentFeeView::downLoadFailed(core::HttpDownLoad&) {
    core::FunctionOfClass::alertViewWithTitle("网络连接失败", "", "取消", std::string("确认"),
                                              sharedAs<kit::AlertViewDelegate>(), 100);
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void AgentFeeView::schoolCardStartDownLoadData() {
    AgentPamentView::schoolCardStartDownLoadData();
    startDownload(clickNumber());
}

int AgentFeeView::numberOfRowsInSection(kit::TableView& table, int) {
    const int tab = tabOf(table);
    const auto* records = tab < 0 ? nullptr : dataDict().list(kTabs[tab].listKey);
    return records ? static_cast<int>(records->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> AgentFeeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kReuse);
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    cell->setBackgroundColor(kit::Color::clear());
    cell->contentView()->setBackgroundColor(kit::Color::clear());
    const int tab = tabOf(table);
    const auto* records = tab < 0 ? nullptr : dataDict().list(kTabs[tab].listKey);
    // Never past the list: a table may ask before it has counted again.
    if (!records || path.row < 0 || path.row >= static_cast<int>(records->size())) {
        // A reused cell still carries the texts of its former row, so both are cleared.
        cell->Mylabel()->setText("");
        cell->Youlabel()->setText("");
        return cell;
    }
    const auto& record = *(*records)[static_cast<size_t>(path.row)];
    cell->Mylabel()->setText(core::textForm(record.slot(core::UnCall::Name)));
    // The slot differs by tab: the optional list reads Amount, the other two RawAmount.
    cell->Youlabel()->setText(yuanTwoPlaces(record.slot(kTabs[tab].amountSlot)) + "元");
    return cell;
}

double AgentFeeView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return view()->bounds().height() * 44 / 560;
}

void AgentFeeView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    const int tab = tabOf(table);
    const auto* records = tab < 0 ? nullptr : dataDict().list(kTabs[tab].listKey);
    if (!records || path.row < 0 || path.row >= static_cast<int>(records->size()))
        return;
    auto record = (*records)[static_cast<size_t>(path.row)];
    auto detail = std::make_shared<AgentDetailView>();
    // Set only when the record has an ID. The detail view tests whether an ID is present, not what
    // it says, so one left unset makes it show its message instead of sending a request.
    if (record->slot(core::UnCall::ID))
        detail->setFeeID(core::textForm(record->slot(core::UnCall::ID)));
    // Has to come before the push, because the detail view picks its request by this kind as it
    // loads.
    detail->setMustOrChoose(kTabs[tab].mustOrChoose);
    if (tab == 2)
        detail->setHadItem(record);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

}  // namespace payment
