/*
 * Fetches the account list and shows it as a table in which the section picks the account and the
 * row picks one of its fields. The list in `dataDict` is the single source for the table
 * callbacks: downLoadComplete() replaces it and then reloads, and the callbacks read it afresh.
 * Captions are stored before the request starts, and either outcome stops the indicator.
 */
#include "card/EaccInfoView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/GetsJSONValues.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"

namespace card {

namespace {

constexpr const char* kCellId = "Schoolcard_jbxxCell";

}  // namespace

void EaccInfoView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<core::MyTableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    // Below the indicator, which stays on top of the view.
    addBelowIndicator(v, tableView_);
    // The order must match the switch in cellForRowAtIndexPath() (type, name, balance), and the
    // count must match numberOfRowsInSection().
    dataDict().setJson(kCaptionsKey, kit::Json{"账户类型", "商户名称", "账户余额"});
    startDownLoad(kRequestNumber);
}

void EaccInfoView::startDownLoad(int number) {
    // `number` serves as both request number and tag. The handlers here drop anything but
    // kRequestNumber, so another value would leave its answer unused.
    startRequest(number, core::serverUrl("%@/Api/Card/GetEaccInfo"),
                 core::Form{core::Session::accountField(), core::Session::tokenField()}, number);
}

void EaccInfoView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    core::ItemList accounts = core::GetsJSONValues::getsEaccInfoData(request.dataText());
    if (accounts.empty()) {
        kit::Toast::show(*view(), "没有您要查询的资料");
    } else {
        // Stored only when not empty, so an empty answer leaves earlier accounts in step with the
        // rows on show. The reload has to follow, since it reads this list.
        dataDict().setList(kAccountsKey, std::move(accounts));
        tableView_->reloadData();
        tableView_->setHidden(false);
    }
    if (aiv())
        aiv()->stopAnimating();
}

void EaccInfoView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    auto& v = *view();
    kit::Toast::hideActivity(v);
    kit::Toast::show(v, "连接失败,稍后再试");
    if (aiv())
        aiv()->stopAnimating();
}

int EaccInfoView::numberOfSectionsInTableView(kit::TableView&) {
    const core::ItemList* accounts = dataDict().list(kAccountsKey);
    // No list exists until the first successful answer, and the table then has no sections.
    return accounts ? static_cast<int>(accounts->size()) : 0;
}

int EaccInfoView::numberOfRowsInSection(kit::TableView&, int) {
    return 3;
}

std::shared_ptr<kit::TableViewCell> EaccInfoView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    // The cell may be a reused one, so both texts are set on every path. Caption and value start
    // empty, which clears old text when an index is out of range or the account entry is null.
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kCellId);
    kit::OptJson captions = dataDict().json(kCaptionsKey);
    std::string caption;
    if (captions && captions->is_array() && path.row < static_cast<int>(captions->size()))
        caption = (*captions)[static_cast<size_t>(path.row)].get<std::string>();
    cell->textLabel()->setText(caption);

    std::string value;
    const core::ItemList* accounts = dataDict().list(kAccountsKey);
    if (accounts && path.section < static_cast<int>(accounts->size())) {
        if (const auto& account = (*accounts)[static_cast<size_t>(path.section)]) {
            switch (path.row) {
                case 0:
                    value = core::textForm(account->slot(core::EaccInfo::acctype));
                    break;
                case 1:
                    value = core::textForm(account->slot(core::EaccInfo::name));
                    break;
                // Row 2, as sections have three rows. The amount is in fen and goes through
                // fenText(), not textForm() like the other two.
                default:
                    value = core::fenText(account->slot(core::EaccInfo::accamt));
                    break;
            }
        }
    }
    cell->cardData()->setText(value);
    return cell;
}

double EaccInfoView::heightForHeaderInSection(kit::TableView&, int) {
    return 20;
}

double EaccInfoView::heightForFooterInSection(kit::TableView& table, int section) {
    // Closes the list with a gap below the last account. With three accounts, sections 0 and 1
    // give 0 and section 2 gives 20, as 2 + 1 == 3; between accounts the next header makes the
    // gap.
    return section + 1 == numberOfSectionsInTableView(table) ? 20 : 0;
}

std::shared_ptr<kit::View> EaccInfoView::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> EaccInfoView::viewForFooterInSection(kit::TableView& table,
                                                                int section) {
    // Asks the height method instead of repeating its test, so view and height can't disagree.
    if (heightForFooterInSection(table, section) == 0)
        return nullptr;
    return std::make_shared<kit::View>();
}

void EaccInfoView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                   const kit::IndexPath& path) {
    tableView_->willDisplayCell(table, cell, path);
}

}  // namespace card
